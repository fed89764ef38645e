<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name></name>
    <message id="ALERT_SCAN_FLETBED_COVER_OPEN!">
        <source>ALERT_SCAN_FLETBED_COVER_OPEN!</source>
        <translation>The scanner cover is open.</translation>
    </message>
    <message id="ANYSIZE">
        <source>ANYSIZE</source>
        <translation>Any size</translation>
    </message>
    <message id="Couldn’t convert  to float">
        <source>Couldn’t convert  to float</source>
        <translation>Couldn’t convert the text to a number</translation>
    </message>
    <message id="IDC_BTN_CANCEL">
        <source>IDC_BTN_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message id="IDC_STATIC_EXECUTING">
        <source>IDC_STATIC_EXECUTING</source>
        <translation>Executing the command. Please wait...</translation>
    </message>
    <message id="IDC_WPSCONNECTMSG">
        <source>IDC_WPSCONNECTMSG</source>
        <translation>Press the WPS button on your wireless access point now. Connecting...</translation>
    </message>
    <message id="IDD_ANY_SIZE_TYPE">
        <source>IDD_ANY_SIZE_TYPE</source>
        <translation>Any size / any type</translation>
    </message>
    <message id="IDD_CUSTOM_SIZE_TYPE">
        <source>IDD_CUSTOM_SIZE_TYPE</source>
        <translation>Custom size / custom type</translation>
    </message>
    <message id="IDD_MACHINE_SETTING">
        <source>IDD_MACHINE_SETTING</source>
        <translation>Printer setting</translation>
    </message>
    <message id="IDD_TONER_END_OPTIN_CONT">
        <source>IDD_TONER_END_OPTIN_CONT</source>
        <translation>Continue printing</translation>
    </message>
    <message id="IDD_TONER_END_OPTIN_STOP">
        <source>IDD_TONER_END_OPTIN_STOP</source>
        <translation>Stop printing</translation>
    </message>
    <message id="IDOK">
        <source>IDOK</source>
        <translation>OK</translation>
    </message>
    <message id="IDS_100DPI">
        <source>IDS_100DPI</source>
        <translation>100 dpi</translation>
    </message>
    <message id="IDS_100MFULL">
        <source>IDS_100MFULL</source>
        <translation>100 Mbps full duplex</translation>
    </message>
    <message id="IDS_100MHALF">
        <source>IDS_100MHALF</source>
        <translation>100 Mbps half duplex</translation>
    </message>
    <message id="IDS_10MFULL">
        <source>IDS_10MFULL</source>
        <translation>10 Mbps full duplex</translation>
    </message>
    <message id="IDS_10MHALF">
        <source>IDS_10MHALF</source>
        <translation>10 Mbps half duplex</translation>
    </message>
    <message id="IDS_16K">
        <source>IDS_16K</source>
        <translation>16K</translation>
    </message>
    <message id="IDS_200DPI">
        <source>IDS_200DPI</source>
        <translation>200 dpi</translation>
    </message>
    <message id="IDS_300DPI">
        <source>IDS_300DPI</source>
        <translation>300 dpi</translation>
    </message>
    <message id="IDS_30SEC">
        <source>IDS_30SEC</source>
        <translation>30 seconds</translation>
    </message>
    <message id="IDS_600DPI">
        <source>IDS_600DPI</source>
        <translation>600 dpi</translation>
    </message>
    <message id="IDS_8K">
        <source>IDS_8K</source>
        <translation>8K</translation>
    </message>
    <message id="IDS_A3">
        <source>IDS_A3</source>
        <translation>A3</translation>
    </message>
    <message id="IDS_A4">
        <source>IDS_A4</source>
        <translation>A4</translation>
    </message>
    <message id="IDS_A5">
        <source>IDS_A5</source>
        <translation>A5</translation>
    </message>
    <message id="IDS_A5L">
        <source>IDS_A5L</source>
        <translation>A5 landscape</translation>
    </message>
    <message id="IDS_A6">
        <source>IDS_A6</source>
        <translation>A6</translation>
    </message>
    <message id="IDS_ABOUT_TITLE">
        <source>IDS_ABOUT_TITLE</source>
        <translation>About Lumetor</translation>
    </message>
    <message id="IDS_ABOUT_VERSION">
        <source>IDS_ABOUT_VERSION</source>
        <translation>Version</translation>
    </message>
    <message id="IDS_ACTIVE">
        <source>IDS_ACTIVE</source>
        <translation>Active</translation>
    </message>
    <message id="IDS_ADFBETTER">
        <source>IDS_ADFBETTER</source>
        <translation>Document feeder - better quality</translation>
    </message>
    <message id="IDS_ADFCUSTOM">
        <source>IDS_ADFCUSTOM</source>
        <translation>Document feeder - custom</translation>
    </message>
    <message id="IDS_ADFFASTER">
        <source>IDS_ADFFASTER</source>
        <translation>Document feeder - faster</translation>
    </message>
    <message id="IDS_ADFGRAY">
        <source>IDS_ADFGRAY</source>
        <translation>Document feeder - greyscale</translation>
    </message>
    <message id="IDS_AFOOLSCAP">
        <source>IDS_AFOOLSCAP</source>
        <translation>A-Foolscap</translation>
    </message>
    <message id="IDS_ARABIC">
        <source>IDS_ARABIC</source>
        <translation>Arabic</translation>
    </message>
    <message id="IDS_AUTO">
        <source>IDS_AUTO</source>
        <translation>Automatic</translation>
    </message>
    <message id="IDS_B4">
        <source>IDS_B4</source>
        <translation>B4</translation>
    </message>
    <message id="IDS_B5">
        <source>IDS_B5</source>
        <translation>B5</translation>
    </message>
    <message id="IDS_B6JIS">
        <source>IDS_B6JIS</source>
        <translation>B6 (JIS)</translation>
    </message>
    <message id="IDS_BLACKANDWHITEPHOTO">
        <source>IDS_BLACKANDWHITEPHOTO</source>
        <translation>Black and white photo</translation>
    </message>
    <message id="IDS_BRAZILIAN">
        <source>IDS_BRAZILIAN</source>
        <translation>Brazilian Portuguese</translation>
    </message>
    <message id="IDS_BTN_EXIT">
        <source>IDS_BTN_EXIT</source>
        <translation>Exit</translation>
    </message>
    <message id="IDS_BTN_NETSEARCH">
        <source>IDS_BTN_NETSEARCH</source>
        <translation>Search Network Printers</translation>
    </message>
    <message id="IDS_BTN_SELECT_OTHER_PRINTER">
        <source>IDS_BTN_SELECT_OTHER_PRINTER</source>
        <translation>Select Another Printer</translation>
    </message>
    <message id="IDS_C5ENV">
        <source>IDS_C5ENV</source>
        <translation>C5 envelope</translation>
    </message>
    <message id="IDS_C6ENV">
        <source>IDS_C6ENV</source>
        <translation>C6 envelope</translation>
    </message>
    <message id="IDS_CANCELLED">
        <source>IDS_CANCELLED</source>
        <translation>Cancelled</translation>
    </message>
    <message id="IDS_CANNOTOVERWRITE">
        <source>IDS_CANNOTOVERWRITE</source>
        <translation>A built-in setting cannot be overwritten. Please choose another name.</translation>
    </message>
    <message id="IDS_COLORDOCUMENTBETTERQUALITY">
        <source>IDS_COLORDOCUMENTBETTERQUALITY</source>
        <translation>Colour document - better quality</translation>
    </message>
    <message id="IDS_COLORDOCUMENTFASTER">
        <source>IDS_COLORDOCUMENTFASTER</source>
        <translation>Colour document - faster</translation>
    </message>
    <message id="IDS_COM10">
        <source>IDS_COM10</source>
        <translation>Com-10 envelope</translation>
    </message>
    <message id="IDS_COMBO_CONFIGPAGE">
        <source>IDS_COMBO_CONFIGPAGE</source>
        <translation>Configuration Page</translation>
    </message>
    <message id="IDS_COMBO_LEBIND">
        <source>IDS_COMBO_LEBIND</source>
        <translation>Long edge binding</translation>
    </message>
    <message id="IDS_COMBO_NOPRINT">
        <source>IDS_COMBO_NOPRINT</source>
        <translation>Do not print</translation>
    </message>
    <message id="IDS_COMBO_PCLCONFIGPAGE">
        <source>IDS_COMBO_PCLCONFIGPAGE</source>
        <translation>PCL Configuration Page</translation>
    </message>
    <message id="IDS_COMBO_PRINT">
        <source>IDS_COMBO_PRINT</source>
        <translation>Print</translation>
    </message>
    <message id="IDS_COMBO_PSCONFIGPAGE">
        <source>IDS_COMBO_PSCONFIGPAGE</source>
        <translation>PostScript Configuration Page</translation>
    </message>
    <message id="IDS_COMBO_SEBIND">
        <source>IDS_COMBO_SEBIND</source>
        <translation>Short edge binding</translation>
    </message>
    <message id="IDS_COMBO_TESTPAGE">
        <source>IDS_COMBO_TESTPAGE</source>
        <translation>Test Page</translation>
    </message>
    <message id="IDS_COMMON_AUTO">
        <source>IDS_COMMON_AUTO</source>
        <translation>Auto</translation>
    </message>
    <message id="IDS_COMMON_COLOR">
        <source>IDS_COMMON_COLOR</source>
        <translation>Colour</translation>
    </message>
    <message id="IDS_COMMON_EMPTY">
        <source>IDS_COMMON_EMPTY</source>
        <translation>Empty</translation>
    </message>
    <message id="IDS_COMMON_FULLCOLOR">
        <source>IDS_COMMON_FULLCOLOR</source>
        <translation>Full colour</translation>
    </message>
    <message id="IDS_COMMON_IPADDRESS">
        <source>IDS_COMMON_IPADDRESS</source>
        <translation>IP address</translation>
    </message>
    <message id="IDS_COMMON_ITEM">
        <source>IDS_COMMON_ITEM</source>
        <translation>Item</translation>
    </message>
    <message id="IDS_COMMON_MACADDRESS">
        <source>IDS_COMMON_MACADDRESS</source>
        <translation>MAC address</translation>
    </message>
    <message id="IDS_COMMON_MACHINECOMMENT">
        <source>IDS_COMMON_MACHINECOMMENT</source>
        <translation>Machine comment</translation>
    </message>
    <message id="IDS_COMMON_MACHINENAME">
        <source>IDS_COMMON_MACHINENAME</source>
        <translation>Machine name</translation>
    </message>
    <message id="IDS_COMMON_MEMORYSIZE">
        <source>IDS_COMMON_MEMORYSIZE</source>
        <translation>Memory size</translation>
    </message>
    <message id="IDS_COMMON_MODELNAME">
        <source>IDS_COMMON_MODELNAME</source>
        <translation>Model name</translation>
    </message>
    <message id="IDS_COMMON_NOTEMPTY">
        <source>IDS_COMMON_NOTEMPTY</source>
        <translation>Ready</translation>
    </message>
    <message id="IDS_COMMON_PCL5E">
        <source>IDS_COMMON_PCL5E</source>
        <translation>PCL 5e version</translation>
    </message>
    <message id="IDS_COMMON_PCLXL">
        <source>IDS_COMMON_PCLXL</source>
        <translation>PCL XL version</translation>
    </message>
    <message id="IDS_COMMON_PS3">
        <source>IDS_COMMON_PS3</source>
        <translation>PostScript 3 version</translation>
    </message>
    <message id="IDS_COMMON_SIZE">
        <source>IDS_COMMON_SIZE</source>
        <translation>Size</translation>
    </message>
    <message id="IDS_COMMON_STATUS">
        <source>IDS_COMMON_STATUS</source>
        <translation>Status</translation>
    </message>
    <message id="IDS_COMMON_SUBNETMASK">
        <source>IDS_COMMON_SUBNETMASK</source>
        <translation>Subnet mask</translation>
    </message>
    <message id="IDS_COMMON_SYSTEMVER">
        <source>IDS_COMMON_SYSTEMVER</source>
        <translation>System version</translation>
    </message>
    <message id="IDS_COMMON_TRAY">
        <source>IDS_COMMON_TRAY</source>
        <translation>Tray</translation>
    </message>
    <message id="IDS_COMMON_TYPE">
        <source>IDS_COMMON_TYPE</source>
        <translation>Media type</translation>
    </message>
    <message id="IDS_COMPLETED">
        <source>IDS_COMPLETED</source>
        <translation>Completed</translation>
    </message>
    <message id="IDS_CONNECTIP">
        <source>IDS_CONNECTIP</source>
        <translation>Connect by IP address</translation>
    </message>
    <message id="IDS_COUNTER_DUPLEX">
        <source>IDS_COUNTER_DUPLEX</source>
        <translation>Duplex pages</translation>
    </message>
    <message id="IDS_COUNTER_TOTAL">
        <source>IDS_COUNTER_TOTAL</source>
        <translation>Total pages</translation>
    </message>
    <message id="IDS_CUSTOMPAPER">
        <source>IDS_CUSTOMPAPER</source>
        <translation>Custom</translation>
    </message>
    <message id="IDS_CZECH">
        <source>IDS_CZECH</source>
        <translation>Czech</translation>
    </message>
    <message id="IDS_DANISH">
        <source>IDS_DANISH</source>
        <translation>Danish</translation>
    </message>
    <message id="IDS_DARK">
        <source>IDS_DARK</source>
        <translation>Dark</translation>
    </message>
    <message id="IDS_DELETEITEMWARNNING">
        <source>IDS_DELETEITEMWARNNING</source>
        <translation>Do you want to delete the setting "%s"?</translation>
    </message>
    <message id="IDS_DESKTOP">
        <source>IDS_DESKTOP</source>
        <translation>Desktop</translation>
    </message>
    <message id="IDS_DEVICEEND">
        <source>IDS_DEVICEEND</source>
        <translation>Replace now</translation>
    </message>
    <message id="IDS_DEVICENEAREND">
        <source>IDS_DEVICENEAREND</source>
        <translation>Replace soon</translation>
    </message>
    <message id="IDS_DISABLE">
        <source>IDS_DISABLE</source>
        <translation>Disable</translation>
    </message>
    <message id="IDS_DLENV">
        <source>IDS_DLENV</source>
        <translation>DL envelope</translation>
    </message>
    <message id="IDS_DUPLEXMODE_BOTTOM">
        <source>IDS_DUPLEXMODE_BOTTOM</source>
        <translation>Bottom binding (portrait)</translation>
    </message>
    <message id="IDS_DUPLEXMODE_BOTTOM_LAND">
        <source>IDS_DUPLEXMODE_BOTTOM_LAND</source>
        <translation>Bottom binding (landscape)</translation>
    </message>
    <message id="IDS_DUPLEXMODE_TOP">
        <source>IDS_DUPLEXMODE_TOP</source>
        <translation>Top binding (portrait)</translation>
    </message>
    <message id="IDS_DUPLEXMODE_TOP_LAND">
        <source>IDS_DUPLEXMODE_TOP_LAND</source>
        <translation>Top binding (landscape)</translation>
    </message>
    <message id="IDS_DUTCH">
        <source>IDS_DUTCH</source>
        <translation>Dutch</translation>
    </message>
    <message id="IDS_EDITINGTEXT">
        <source>IDS_EDITINGTEXT</source>
        <translation>Editable text</translation>
    </message>
    <message id="IDS_ENABLE">
        <source>IDS_ENABLE</source>
        <translation>Enable</translation>
    </message>
    <message id="IDS_END">
        <source>IDS_END</source>
        <translation>Empty</translation>
    </message>
    <message id="IDS_ENGLISH">
        <source>IDS_ENGLISH</source>
        <translation>English</translation>
    </message>
    <message id="IDS_ERR_ACCESSCODE">
        <source>IDS_ERR_ACCESSCODE</source>
        <translation>The access code is not correct.</translation>
    </message>
    <message id="IDS_ERR_ACCESSCODENOMATCH">
        <source>IDS_ERR_ACCESSCODENOMATCH</source>
        <translation>The new access codes do not match, or are empty.</translation>
    </message>
    <message id="IDS_ERR_SETTINGSEND">
        <source>IDS_ERR_SETTINGSEND</source>
        <translation>The settings could not be sent to the printer. Please check that it is switched on and connected.</translation>
    </message>
    <message id="IDS_EXECUTIVE">
        <source>IDS_EXECUTIVE</source>
        <translation>Executive</translation>
    </message>
    <message id="IDS_FAXINGFILINGORCOPYING">
        <source>IDS_FAXINGFILINGORCOPYING</source>
        <translation>Faxing, filing or copying</translation>
    </message>
    <message id="IDS_FINNISH">
        <source>IDS_FINNISH</source>
        <translation>Finnish</translation>
    </message>
    <message id="IDS_FLATBEDCUSTOM">
        <source>IDS_FLATBEDCUSTOM</source>
        <translation>Flatbed - custom</translation>
    </message>
    <message id="IDS_FOLIO">
        <source>IDS_FOLIO</source>
        <translation>Folio</translation>
    </message>
    <message id="IDS_FONTSIZE_WARNING">
        <source>IDS_FONTSIZE_WARNING</source>
        <translation>The point size must be a multiple of 0.25.</translation>
    </message>
    <message id="IDS_FOOLSCAPE">
        <source>IDS_FOOLSCAPE</source>
        <translation>Foolscap</translation>
    </message>
    <message id="IDS_FORMATERROR">
        <source>IDS_FORMATERROR</source>
        <translation>A value is not valid. Please check your entries.</translation>
    </message>
    <message id="IDS_FRENCH">
        <source>IDS_FRENCH</source>
        <translation>French</translation>
    </message>
    <message id="IDS_FS">
        <source>IDS_FS</source>
        <translation>Foolscap (FS)</translation>
    </message>
    <message id="IDS_FULL">
        <source>IDS_FULL</source>
        <translation>Full</translation>
    </message>
    <message id="IDS_FUNCTIONPROBLEM">
        <source>IDS_FUNCTIONPROBLEM</source>
        <translation>Service call %1. Please contact your service representative.</translation>
    </message>
    <message id="IDS_GENERAL_ADF">
        <source>IDS_GENERAL_ADF</source>
        <translation>Document feeder</translation>
    </message>
    <message id="IDS_GENERAL_BLACKWHITE">
        <source>IDS_GENERAL_BLACKWHITE</source>
        <translation>Black and white</translation>
    </message>
    <message id="IDS_GENERAL_GRAYSCALE">
        <source>IDS_GENERAL_GRAYSCALE</source>
        <translation>Greyscale</translation>
    </message>
    <message id="IDS_GENERAL_REFLECT">
        <source>IDS_GENERAL_REFLECT</source>
        <translation>Flatbed</translation>
    </message>
    <message id="IDS_GENERAL_TRUECOLOR">
        <source>IDS_GENERAL_TRUECOLOR</source>
        <translation>Colour</translation>
    </message>
    <message id="IDS_GERMAN">
        <source>IDS_GERMAN</source>
        <translation>German</translation>
    </message>
    <message id="IDS_GUIDE_ERR">
        <source>IDS_GUIDE_ERR</source>
        <translation>The user guide could not be opened.</translation>
    </message>
    <message id="IDS_G_LEGAL">
        <source>IDS_G_LEGAL</source>
        <translation>Government Legal</translation>
    </message>
    <message id="IDS_HALFLETTER">
        <source>IDS_HALFLETTER</source>
        <translation>Half Letter</translation>
    </message>
    <message id="IDS_HUNGARIAN">
        <source>IDS_HUNGARIAN</source>
        <translation>Hungarian</translation>
    </message>
    <message id="IDS_IMAGE_TYPE_JPEG">
        <source>IDS_IMAGE_TYPE_JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message id="IDS_IMAGE_TYPE_PDF">
        <source>IDS_IMAGE_TYPE_PDF</source>
        <translation>PDF</translation>
    </message>
    <message id="IDS_IMAGE_TYPE_TIFF">
        <source>IDS_IMAGE_TYPE_TIFF</source>
        <translation>TIFF</translation>
    </message>
    <message id="IDS_INACTIVE">
        <source>IDS_INACTIVE</source>
        <translation>Inactive</translation>
    </message>
    <message id="IDS_INCH">
        <source>IDS_INCH</source>
        <translation>Inches</translation>
    </message>
    <message id="IDS_INVALID_CONFIGNAME">
        <source>IDS_INVALID_CONFIGNAME</source>
        <translation>Please enter a name for the setting.</translation>
    </message>
    <message id="IDS_IPV6">
        <source>IDS_IPV6</source>
        <translation>IPv6</translation>
    </message>
    <message id="IDS_IPV6_ ADDRESSDHCP">
        <source>IDS_IPV6_ ADDRESSDHCP</source>
        <translation>IPv6 address (DHCPv6)</translation>
    </message>
    <message id="IDS_IPV6_ADDRESSFROMDHCP">
        <source>IDS_IPV6_ADDRESSFROMDHCP</source>
        <translation>Address from DHCPv6</translation>
    </message>
    <message id="IDS_IPV6_DEFAULTROUTER">
        <source>IDS_IPV6_DEFAULTROUTER</source>
        <translation>Default router</translation>
    </message>
    <message id="IDS_IPV6_DHCP">
        <source>IDS_IPV6_DHCP</source>
        <translation>DHCPv6</translation>
    </message>
    <message id="IDS_IPV6_DNS">
        <source>IDS_IPV6_DNS</source>
        <translation>IPv6 DNS</translation>
    </message>
    <message id="IDS_IPV6_DNSMETHOD">
        <source>IDS_IPV6_DNSMETHOD</source>
        <translation>DNS server</translation>
    </message>
    <message id="IDS_IPV6_DOMAIN">
        <source>IDS_IPV6_DOMAIN</source>
        <translation>Domain name</translation>
    </message>
    <message id="IDS_IPV6_GATEWAY">
        <source>IDS_IPV6_GATEWAY</source>
        <translation>Gateway</translation>
    </message>
    <message id="IDS_IPV6_LINKLOCALADDRESS">
        <source>IDS_IPV6_LINKLOCALADDRESS</source>
        <translation>IPv6 link-local address</translation>
    </message>
    <message id="IDS_IPV6_MANUALADDRESS">
        <source>IDS_IPV6_MANUALADDRESS</source>
        <translation>Manual address</translation>
    </message>
    <message id="IDS_IPV6_PREFIXLENGTH">
        <source>IDS_IPV6_PREFIXLENGTH</source>
        <translation>Prefix length</translation>
    </message>
    <message id="IDS_IPV6_PRIMARYDNS">
        <source>IDS_IPV6_PRIMARYDNS</source>
        <translation>Primary DNS server</translation>
    </message>
    <message id="IDS_IPV6_SECONDDNS">
        <source>IDS_IPV6_SECONDDNS</source>
        <translation>Secondary DNS server</translation>
    </message>
    <message id="IDS_IPV6_SETTINGS">
        <source>IDS_IPV6_SETTINGS</source>
        <translation>IPv6 settings</translation>
    </message>
    <message id="IDS_IPV6_STATE">
        <source>IDS_IPV6_STATE</source>
        <translation>IPv6 state</translation>
    </message>
    <message id="IDS_IPV6_STATELESSADDRESS">
        <source>IDS_IPV6_STATELESSADDRESS</source>
        <translation>IPv6 stateless address</translation>
    </message>
    <message id="IDS_ISO11">
        <source>IDS_ISO11</source>
        <translation>ISO 11</translation>
    </message>
    <message id="IDS_ISO15">
        <source>IDS_ISO15</source>
        <translation>ISO 15</translation>
    </message>
    <message id="IDS_ISO17">
        <source>IDS_ISO17</source>
        <translation>ISO 17</translation>
    </message>
    <message id="IDS_ISO21">
        <source>IDS_ISO21</source>
        <translation>ISO 21</translation>
    </message>
    <message id="IDS_ISO4">
        <source>IDS_ISO4</source>
        <translation>ISO 4</translation>
    </message>
    <message id="IDS_ISO6">
        <source>IDS_ISO6</source>
        <translation>ISO 6</translation>
    </message>
    <message id="IDS_ISO60">
        <source>IDS_ISO60</source>
        <translation>ISO 60</translation>
    </message>
    <message id="IDS_ISO69">
        <source>IDS_ISO69</source>
        <translation>ISO 69</translation>
    </message>
    <message id="IDS_ISOL1">
        <source>IDS_ISOL1</source>
        <translation>ISO Latin 1</translation>
    </message>
    <message id="IDS_ISOL2">
        <source>IDS_ISOL2</source>
        <translation>ISO Latin 2</translation>
    </message>
    <message id="IDS_ISOL5">
        <source>IDS_ISOL5</source>
        <translation>ISO Latin 5</translation>
    </message>
    <message id="IDS_ISOL6">
        <source>IDS_ISOL6</source>
        <translation>ISO Latin 6</translation>
    </message>
    <message id="IDS_ISOL9">
        <source>IDS_ISOL9</source>
        <translation>ISO Latin 9</translation>
    </message>
    <message id="IDS_ITALIAN">
        <source>IDS_ITALIAN</source>
        <translation>Italian</translation>
    </message>
    <message id="IDS_JAPANESE">
        <source>IDS_JAPANESE</source>
        <translation>Japanese</translation>
    </message>
    <message id="IDS_JPNENV3">
        <source>IDS_JPNENV3</source>
        <translation>Japanese envelope Chou 3</translation>
    </message>
    <message id="IDS_JPNENV4">
        <source>IDS_JPNENV4</source>
        <translation>Japanese envelope Chou 4</translation>
    </message>
    <message id="IDS_KAZAKHSTAN">
        <source>IDS_KAZAKHSTAN</source>
        <translation>Kazakh</translation>
    </message>
    <message id="IDS_LANDSCAPE">
        <source>IDS_LANDSCAPE</source>
        <translation>Landscape</translation>
    </message>
    <message id="IDS_LEDGER">
        <source>IDS_LEDGER</source>
        <translation>Ledger</translation>
    </message>
    <message id="IDS_LEGAL">
        <source>IDS_LEGAL</source>
        <translation>Legal</translation>
    </message>
    <message id="IDS_LETTER">
        <source>IDS_LETTER</source>
        <translation>Letter</translation>
    </message>
    <message id="IDS_LV_BLACK">
        <source>IDS_LV_BLACK</source>
        <translation>Black</translation>
    </message>
    <message id="IDS_LV_BLACKANDWHITE">
        <source>IDS_LV_BLACKANDWHITE</source>
        <translation>Black and white</translation>
    </message>
    <message id="IDS_LV_FUSERUNIT">
        <source>IDS_LV_FUSERUNIT</source>
        <translation>Fuser unit</translation>
    </message>
    <message id="IDS_LV_PAPERFEEDUNIT">
        <source>IDS_LV_PAPERFEEDUNIT</source>
        <translation>Paper feed unit</translation>
    </message>
    <message id="IDS_LV_TRANSFERUNIT">
        <source>IDS_LV_TRANSFERUNIT</source>
        <translation>Transfer unit</translation>
    </message>
    <message id="IDS_LV_WASTETONER">
        <source>IDS_LV_WASTETONER</source>
        <translation>Waste toner</translation>
    </message>
    <message id="IDS_MACADDRESS">
        <source>IDS_MACADDRESS</source>
        <translation>MAC address</translation>
    </message>
    <message id="IDS_MACHINECOMMENT">
        <source>IDS_MACHINECOMMENT</source>
        <translation>Machine comment</translation>
    </message>
    <message id="IDS_MACHINENAME">
        <source>IDS_MACHINENAME</source>
        <translation>Machine name</translation>
    </message>
    <message id="IDS_MAINT_BYPASS">
        <source>IDS_MAINT_BYPASS</source>
        <translation>Bypass tray</translation>
    </message>
    <message id="IDS_MAINT_DUPLEX">
        <source>IDS_MAINT_DUPLEX</source>
        <translation>Duplex</translation>
    </message>
    <message id="IDS_MAINT_HORIZONTAL">
        <source>IDS_MAINT_HORIZONTAL</source>
        <translation>Horizontal</translation>
    </message>
    <message id="IDS_MAINT_REGISTRATION">
        <source>IDS_MAINT_REGISTRATION</source>
        <translation>Print position registration</translation>
    </message>
    <message id="IDS_MAINT_RESTORE">
        <source>IDS_MAINT_RESTORE</source>
        <translation>Restore factory defaults...</translation>
    </message>
    <message id="IDS_MAINT_TESTSHEET_BYPASS">
        <source>IDS_MAINT_TESTSHEET_BYPASS</source>
        <translation>Print bypass tray test sheet</translation>
    </message>
    <message id="IDS_MAINT_TESTSHEET_DUPLEX">
        <source>IDS_MAINT_TESTSHEET_DUPLEX</source>
        <translation>Print duplex test sheet</translation>
    </message>
    <message id="IDS_MAINT_TESTSHEET_TRAY1">
        <source>IDS_MAINT_TESTSHEET_TRAY1</source>
        <translation>Print tray 1 test sheet</translation>
    </message>
    <message id="IDS_MAINT_TESTSHEET_TRAY2">
        <source>IDS_MAINT_TESTSHEET_TRAY2</source>
        <translation>Print tray 2 test sheet</translation>
    </message>
    <message id="IDS_MAINT_TRAY1">
        <source>IDS_MAINT_TRAY1</source>
        <translation>Tray 1</translation>
    </message>
    <message id="IDS_MAINT_TRAY2">
        <source>IDS_MAINT_TRAY2</source>
        <translation>Tray 2</translation>
    </message>
    <message id="IDS_MAINT_VERTICAL">
        <source>IDS_MAINT_VERTICAL</source>
        <translation>Vertical</translation>
    </message>
    <message id="IDS_MANUAL">
        <source>IDS_MANUAL</source>
        <translation>Manual</translation>
    </message>
    <message id="IDS_MATH8">
        <source>IDS_MATH8</source>
        <translation>Math-8</translation>
    </message>
    <message id="IDS_MAXCONFIGITEMS">
        <source>IDS_MAXCONFIGITEMS</source>
        <translation>No more settings can be saved. Please delete a setting first.</translation>
    </message>
    <message id="IDS_MB">
        <source>IDS_MB</source>
        <translation>MB</translation>
    </message>
    <message id="IDS_MCTEXT">
        <source>IDS_MCTEXT</source>
        <translation>MC Text</translation>
    </message>
    <message id="IDS_MEDIA_BOND">
        <source>IDS_MEDIA_BOND</source>
        <translation>Bond</translation>
    </message>
    <message id="IDS_MEDIA_CARDSTOCK">
        <source>IDS_MEDIA_CARDSTOCK</source>
        <translation>Cardstock</translation>
    </message>
    <message id="IDS_MEDIA_COLOR">
        <source>IDS_MEDIA_COLOR</source>
        <translation>Colour paper</translation>
    </message>
    <message id="IDS_MEDIA_ENVELOPE">
        <source>IDS_MEDIA_ENVELOPE</source>
        <translation>Envelope</translation>
    </message>
    <message id="IDS_MEDIA_EXTRATHICK">
        <source>IDS_MEDIA_EXTRATHICK</source>
        <translation>Extra thick</translation>
    </message>
    <message id="IDS_MEDIA_LABELS">
        <source>IDS_MEDIA_LABELS</source>
        <translation>Labels</translation>
    </message>
    <message id="IDS_MEDIA_LETTERHEAD">
        <source>IDS_MEDIA_LETTERHEAD</source>
        <translation>Letterhead</translation>
    </message>
    <message id="IDS_MEDIA_PREPRINTED">
        <source>IDS_MEDIA_PREPRINTED</source>
        <translation>Preprinted</translation>
    </message>
    <message id="IDS_MEDIA_PREPUNCHED">
        <source>IDS_MEDIA_PREPUNCHED</source>
        <translation>Prepunched</translation>
    </message>
    <message id="IDS_MEDIA_RECYCLED">
        <source>IDS_MEDIA_RECYCLED</source>
        <translation>Recycled</translation>
    </message>
    <message id="IDS_MEDIA_SPECIAL">
        <source>IDS_MEDIA_SPECIAL</source>
        <translation>Special</translation>
    </message>
    <message id="IDS_MEDIA_THICK">
        <source>IDS_MEDIA_THICK</source>
        <translation>Thick</translation>
    </message>
    <message id="IDS_MEDIA_THIN">
        <source>IDS_MEDIA_THIN</source>
        <translation>Thin</translation>
    </message>
    <message id="IDS_MEDIA_UNKNOWN">
        <source>IDS_MEDIA_UNKNOWN</source>
        <translation>Other</translation>
    </message>
    <message id="IDS_MM">
        <source>IDS_MM</source>
        <translation>Millimetres</translation>
    </message>
    <message id="IDS_MONARCH">
        <source>IDS_MONARCH</source>
        <translation>Monarch envelope</translation>
    </message>
    <message id="IDS_MSG_DEVICE_BUSY">
        <source>IDS_MSG_DEVICE_BUSY</source>
        <translation>The scanner is busy. Please try again later.</translation>
    </message>
    <message id="IDS_MSG_DISK_NOT_ENOUGH">
        <source>IDS_MSG_DISK_NOT_ENOUGH</source>
        <translation>There is not enough disk space.</translation>
    </message>
    <message id="IDS_MSG_FILE_PATH_INVALID">
        <source>IDS_MSG_FILE_PATH_INVALID</source>
        <translation>The save folder cannot be used. Please choose another folder.</translation>
    </message>
    <message id="IDS_MSG_LIMIT_MAX_FILE_NAME">
        <source>IDS_MSG_LIMIT_MAX_FILE_NAME</source>
        <translation>The file name is too long.</translation>
    </message>
    <message id="IDS_MSG_PAPER_EMPTY">
        <source>IDS_MSG_PAPER_EMPTY</source>
        <translation>There is no paper in the document feeder.</translation>
    </message>
    <message id="IDS_MSG_PAPER_JAM">
        <source>IDS_MSG_PAPER_JAM</source>
        <translation>A paper jam occurred in the scanner.</translation>
    </message>
    <message id="IDS_MSG_PRESETS_NOT_SAVED">
        <source>IDS_MSG_PRESETS_NOT_SAVED</source>
        <translation>Presets and the window's settings cannot be saved. %1</translation>
    </message>
    <message id="IDS_MSG_SCANNER_NOT_READY">
        <source>IDS_MSG_SCANNER_NOT_READY</source>
        <translation>The scanner is not ready.</translation>
    </message>
    <message id="IDS_MSG_SELECT_DEVICE">
        <source>IDS_MSG_SELECT_DEVICE</source>
        <translation>Please select a device.</translation>
    </message>
    <message id="IDS_MSG_TIMEOUT">
        <source>IDS_MSG_TIMEOUT</source>
        <translation>The scanner did not answer in time.</translation>
    </message>
    <message id="IDS_MSG_WAKEUP_ERROR">
        <source>IDS_MSG_WAKEUP_ERROR</source>
        <translation>The scanner did not finish warming up.</translation>
    </message>
    <message id="IDS_MSPUBLISHING">
        <source>IDS_MSPUBLISHING</source>
        <translation>MS Publishing</translation>
    </message>
    <message id="IDS_NEAREND">
        <source>IDS_NEAREND</source>
        <translation>Low</translation>
    </message>
    <message id="IDS_NET1_ACTIVEINTERFACE">
        <source>IDS_NET1_ACTIVEINTERFACE</source>
        <translation>Active interface</translation>
    </message>
    <message id="IDS_NET1_DATA">
        <source>IDS_NET1_DATA</source>
        <translation>Value</translation>
    </message>
    <message id="IDS_NET1_DHCP">
        <source>IDS_NET1_DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message id="IDS_NET1_DNSDOMAIN">
        <source>IDS_NET1_DNSDOMAIN</source>
        <translation>DNS domain name</translation>
    </message>
    <message id="IDS_NET1_DNSMETHOD">
        <source>IDS_NET1_DNSMETHOD</source>
        <translation>DNS server</translation>
    </message>
    <message id="IDS_NET1_ETHERNET">
        <source>IDS_NET1_ETHERNET</source>
        <translation>Ethernet</translation>
    </message>
    <message id="IDS_NET1_ETHERNETSPEED">
        <source>IDS_NET1_ETHERNETSPEED</source>
        <translation>Ethernet speed</translation>
    </message>
    <message id="IDS_NET1_FIXEDUSB">
        <source>IDS_NET1_FIXEDUSB</source>
        <translation>Fixed USB serial number</translation>
    </message>
    <message id="IDS_NET1_GATEWAY">
        <source>IDS_NET1_GATEWAY</source>
        <translation>Gateway</translation>
    </message>
    <message id="IDS_NET1_INFORMATION">
        <source>IDS_NET1_INFORMATION</source>
        <translation>Network information</translation>
    </message>
    <message id="IDS_NET1_INTERFACE">
        <source>IDS_NET1_INTERFACE</source>
        <translation>Interfaces</translation>
    </message>
    <message id="IDS_NET1_IPADDRESS">
        <source>IDS_NET1_IPADDRESS</source>
        <translation>IP address</translation>
    </message>
    <message id="IDS_NET1_IPV4">
        <source>IDS_NET1_IPV4</source>
        <translation>IPv4</translation>
    </message>
    <message id="IDS_NET1_ITEM">
        <source>IDS_NET1_ITEM</source>
        <translation>Item</translation>
    </message>
    <message id="IDS_NET1_NETWORKTIMEOUT">
        <source>IDS_NET1_NETWORKTIMEOUT</source>
        <translation>Network time-out</translation>
    </message>
    <message id="IDS_NET1_PRIMARYDNS">
        <source>IDS_NET1_PRIMARYDNS</source>
        <translation>DNS server address</translation>
    </message>
    <message id="IDS_NET1_SUBNETMASK">
        <source>IDS_NET1_SUBNETMASK</source>
        <translation>Subnet mask</translation>
    </message>
    <message id="IDS_NET1_USBTIMEOUT">
        <source>IDS_NET1_USBTIMEOUT</source>
        <translation>USB time-out</translation>
    </message>
    <message id="IDS_NET1_WIFIDIRECT">
        <source>IDS_NET1_WIFIDIRECT</source>
        <translation>Wi-Fi Direct</translation>
    </message>
    <message id="IDS_NET1_WIFIDIRECTADDR">
        <source>IDS_NET1_WIFIDIRECTADDR</source>
        <translation>Wi-Fi Direct IP address</translation>
    </message>
    <message id="IDS_NET1_WIFIDIRECTPASSWD">
        <source>IDS_NET1_WIFIDIRECTPASSWD</source>
        <translation>Wi-Fi Direct password</translation>
    </message>
    <message id="IDS_NET1_WIFIDIRECTSSID">
        <source>IDS_NET1_WIFIDIRECTSSID</source>
        <translation>Wi-Fi Direct name</translation>
    </message>
    <message id="IDS_NET1_WIFIDIRECTTYPE">
        <source>IDS_NET1_WIFIDIRECTTYPE</source>
        <translation>Wi-Fi Direct band</translation>
    </message>
    <message id="IDS_NET1_WIRELESS">
        <source>IDS_NET1_WIRELESS</source>
        <translation>Wireless</translation>
    </message>
    <message id="IDS_NET1_WIRELESSGROUP">
        <source>IDS_NET1_WIRELESSGROUP</source>
        <translation>Wireless</translation>
    </message>
    <message id="IDS_NET1_WIRELESSSWITCH">
        <source>IDS_NET1_WIRELESSSWITCH</source>
        <translation>Wireless interface</translation>
    </message>
    <message id="IDS_NET2_ADMINADDRESS">
        <source>IDS_NET2_ADMINADDRESS</source>
        <translation>Administrator e-mail address</translation>
    </message>
    <message id="IDS_NET2_IPSEC">
        <source>IDS_NET2_IPSEC</source>
        <translation>IPsec</translation>
    </message>
    <message id="IDS_NET2_IPSECSWITCH">
        <source>IDS_NET2_IPSECSWITCH</source>
        <translation>IPsec</translation>
    </message>
    <message id="IDS_NET2_PORTNUMBER">
        <source>IDS_NET2_PORTNUMBER</source>
        <translation>Port number</translation>
    </message>
    <message id="IDS_NET2_SMTP">
        <source>IDS_NET2_SMTP</source>
        <translation>SMTP</translation>
    </message>
    <message id="IDS_NET2_SMTPAUTH">
        <source>IDS_NET2_SMTPAUTH</source>
        <translation>Authentication</translation>
    </message>
    <message id="IDS_NET2_SMTPPASSWORD">
        <source>IDS_NET2_SMTPPASSWORD</source>
        <translation>Password</translation>
    </message>
    <message id="IDS_NET2_SMTPSERVER">
        <source>IDS_NET2_SMTPSERVER</source>
        <translation>SMTP server</translation>
    </message>
    <message id="IDS_NET2_SMTPUSERNAME">
        <source>IDS_NET2_SMTPUSERNAME</source>
        <translation>User name</translation>
    </message>
    <message id="IDS_NET2_SNMP">
        <source>IDS_NET2_SNMP</source>
        <translation>SNMP</translation>
    </message>
    <message id="IDS_NET2_SNMPCOMMUNITY">
        <source>IDS_NET2_SNMPCOMMUNITY</source>
        <translation>Community name</translation>
    </message>
    <message id="IDS_NET2_SNMPMANAGER">
        <source>IDS_NET2_SNMPMANAGER</source>
        <translation>Manager address</translation>
    </message>
    <message id="IDS_NET3_ALERT1">
        <source>IDS_NET3_ALERT1</source>
        <translation>E-mail alert 1</translation>
    </message>
    <message id="IDS_NET3_ALERT2">
        <source>IDS_NET3_ALERT2</source>
        <translation>E-mail alert 2</translation>
    </message>
    <message id="IDS_NET3_CARTRIDGEEMPTY">
        <source>IDS_NET3_CARTRIDGEEMPTY</source>
        <translation>Cartridge empty</translation>
    </message>
    <message id="IDS_NET3_CARTRIDGENEAREMPTY">
        <source>IDS_NET3_CARTRIDGENEAREMPTY</source>
        <translation>Cartridge near empty</translation>
    </message>
    <message id="IDS_NET3_COVEROPEN">
        <source>IDS_NET3_COVEROPEN</source>
        <translation>Cover open</translation>
    </message>
    <message id="IDS_NET3_DISPLAYNAME">
        <source>IDS_NET3_DISPLAYNAME</source>
        <translation>Display name</translation>
    </message>
    <message id="IDS_NET3_EMAIL">
        <source>IDS_NET3_EMAIL</source>
        <translation>E-mail address</translation>
    </message>
    <message id="IDS_NET3_NOPAPER">
        <source>IDS_NET3_NOPAPER</source>
        <translation>No paper</translation>
    </message>
    <message id="IDS_NET3_PAPERJAM">
        <source>IDS_NET3_PAPERJAM</source>
        <translation>Paper jam</translation>
    </message>
    <message id="IDS_NET3_SERVICEREQUIRED">
        <source>IDS_NET3_SERVICEREQUIRED</source>
        <translation>Service required</translation>
    </message>
    <message id="IDS_NETIPADDR">
        <source>IDS_NETIPADDR</source>
        <translation>IP Address</translation>
    </message>
    <message id="IDS_NETPRNNAME">
        <source>IDS_NETPRNNAME</source>
        <translation>Printer Name</translation>
    </message>
    <message id="IDS_NLEVEL">
        <source>IDS_NLEVEL</source>
        <translation>Level</translation>
    </message>
    <message id="IDS_NORWEGIAN">
        <source>IDS_NORWEGIAN</source>
        <translation>Norwegian</translation>
    </message>
    <message id="IDS_NOUSE">
        <source>IDS_NOUSE</source>
        <translation>Not used</translation>
    </message>
    <message id="IDS_OFF">
        <source>IDS_OFF</source>
        <translation>Off</translation>
    </message>
    <message id="IDS_ON">
        <source>IDS_ON</source>
        <translation>On</translation>
    </message>
    <message id="IDS_OUTRANGE_CM">
        <source>IDS_OUTRANGE_CM</source>
        <translation>Please enter a value from %1 to %2 cm.</translation>
    </message>
    <message id="IDS_OUTRANGE_INCH">
        <source>IDS_OUTRANGE_INCH</source>
        <translation>Please enter a value from %1 to %2 inches.</translation>
    </message>
    <message id="IDS_OUTRANGE_PIXEL">
        <source>IDS_OUTRANGE_PIXEL</source>
        <translation>Please enter a value from %1 to %2 pixels.</translation>
    </message>
    <message id="IDS_PC1004">
        <source>IDS_PC1004</source>
        <translation>PC-1004</translation>
    </message>
    <message id="IDS_PC775">
        <source>IDS_PC775</source>
        <translation>PC-775</translation>
    </message>
    <message id="IDS_PC8">
        <source>IDS_PC8</source>
        <translation>PC-8</translation>
    </message>
    <message id="IDS_PC850">
        <source>IDS_PC850</source>
        <translation>PC-850</translation>
    </message>
    <message id="IDS_PC852">
        <source>IDS_PC852</source>
        <translation>PC-852</translation>
    </message>
    <message id="IDS_PC858">
        <source>IDS_PC858</source>
        <translation>PC-858</translation>
    </message>
    <message id="IDS_PC8DN">
        <source>IDS_PC8DN</source>
        <translation>PC-8 D/N</translation>
    </message>
    <message id="IDS_PC8TK">
        <source>IDS_PC8TK</source>
        <translation>PC-8 Turkish</translation>
    </message>
    <message id="IDS_PIFONT">
        <source>IDS_PIFONT</source>
        <translation>PI Font</translation>
    </message>
    <message id="IDS_PLAIN">
        <source>IDS_PLAIN</source>
        <translation>Plain</translation>
    </message>
    <message id="IDS_POLISH">
        <source>IDS_POLISH</source>
        <translation>Polish</translation>
    </message>
    <message id="IDS_PORTRAIT">
        <source>IDS_PORTRAIT</source>
        <translation>Portrait</translation>
    </message>
    <message id="IDS_PORTUGUESE">
        <source>IDS_PORTUGUESE</source>
        <translation>Portuguese</translation>
    </message>
    <message id="IDS_POSTCARD">
        <source>IDS_POSTCARD</source>
        <translation>Postcard</translation>
    </message>
    <message id="IDS_PRINTERRESTART">
        <source>IDS_PRINTERRESTART</source>
        <translation>Please restart the printer for the new settings to take effect.</translation>
    </message>
    <message id="IDS_PRINTERROR">
        <source>IDS_PRINTERROR</source>
        <translation>Print error</translation>
    </message>
    <message id="IDS_PRNSELECT_TITLE">
        <source>IDS_PRNSELECT_TITLE</source>
        <translation>Select Printer</translation>
    </message>
    <message id="IDS_PROCESSING">
        <source>IDS_PROCESSING</source>
        <translation>Processing</translation>
    </message>
    <message id="IDS_PROGRESSDLG_CANCEL">
        <source>IDS_PROGRESSDLG_CANCEL</source>
        <translation>Cancel</translation>
    </message>
    <message id="IDS_PROGRESSDLG_SCANPAGES">
        <source>IDS_PROGRESSDLG_SCANPAGES</source>
        <translation>Scanning page %1</translation>
    </message>
    <message id="IDS_PROGRESSDLG_TITLE">
        <source>IDS_PROGRESSDLG_TITLE</source>
        <translation>Scanning...</translation>
    </message>
    <message id="IDS_PSMATH">
        <source>IDS_PSMATH</source>
        <translation>PS Math</translation>
    </message>
    <message id="IDS_PSTEXT">
        <source>IDS_PSTEXT</source>
        <translation>PS Text</translation>
    </message>
    <message id="IDS_REGULAR">
        <source>IDS_REGULAR</source>
        <translation>Regular</translation>
    </message>
    <message id="IDS_REMOTE_COMMUNICATETESTNG">
        <source>IDS_REMOTE_COMMUNICATETESTNG</source>
        <translation>The communication test failed.</translation>
    </message>
    <message id="IDS_REMOTE_COMMUNICATETESTOK">
        <source>IDS_REMOTE_COMMUNICATETESTOK</source>
        <translation>The communication test succeeded.</translation>
    </message>
    <message id="IDS_REMOTE_EXECUTEFAILURE">
        <source>IDS_REMOTE_EXECUTEFAILURE</source>
        <translation>The printer could not run the command.</translation>
    </message>
    <message id="IDS_REMOTE_REFERENCETESTNG">
        <source>IDS_REMOTE_REFERENCETESTNG</source>
        <translation>The reference test failed.</translation>
    </message>
    <message id="IDS_REMOTE_REFERENCETESTOK">
        <source>IDS_REMOTE_REFERENCETESTOK</source>
        <translation>The reference test succeeded.</translation>
    </message>
    <message id="IDS_REMOTE_REGISTRATIONTESTNG">
        <source>IDS_REMOTE_REGISTRATIONTESTNG</source>
        <translation>The registration failed.</translation>
    </message>
    <message id="IDS_REMOTE_REGISTRATIONTESTOK">
        <source>IDS_REMOTE_REGISTRATIONTESTOK</source>
        <translation>The registration succeeded.</translation>
    </message>
    <message id="IDS_REPLACECONFIGITEM">
        <source>IDS_REPLACECONFIGITEM</source>
        <translation>A setting named "%s" already exists. Do you want to replace it?</translation>
    </message>
    <message id="IDS_REPLYPAIDCARD">
        <source>IDS_REPLYPAIDCARD</source>
        <translation>Reply-paid postcard</translation>
    </message>
    <message id="IDS_REPLYPAIDCARDR">
        <source>IDS_REPLYPAIDCARDR</source>
        <translation>Reply-paid postcard (rotated)</translation>
    </message>
    <message id="IDS_ROMAN8">
        <source>IDS_ROMAN8</source>
        <translation>Roman-8</translation>
    </message>
    <message id="IDS_ROMAN9">
        <source>IDS_ROMAN9</source>
        <translation>Roman-9</translation>
    </message>
    <message id="IDS_RUSSIAN">
        <source>IDS_RUSSIAN</source>
        <translation>Russian</translation>
    </message>
    <message id="IDS_SCAN_16K">
        <source>IDS_SCAN_16K</source>
        <translation>16K</translation>
    </message>
    <message id="IDS_SCAN_3X5">
        <source>IDS_SCAN_3X5</source>
        <translation>3 x 5 in</translation>
    </message>
    <message id="IDS_SCAN_4X6">
        <source>IDS_SCAN_4X6</source>
        <translation>4 x 6 in</translation>
    </message>
    <message id="IDS_SCAN_5X7">
        <source>IDS_SCAN_5X7</source>
        <translation>5 x 7 in</translation>
    </message>
    <message id="IDS_SCAN_A4">
        <source>IDS_SCAN_A4</source>
        <translation>A4</translation>
    </message>
    <message id="IDS_SCAN_A5">
        <source>IDS_SCAN_A5</source>
        <translation>A5</translation>
    </message>
    <message id="IDS_SCAN_B5_JIS">
        <source>IDS_SCAN_B5_JIS</source>
        <translation>B5 (JIS)</translation>
    </message>
    <message id="IDS_SCAN_BUSINESSCARD">
        <source>IDS_SCAN_BUSINESSCARD</source>
        <translation>Business card</translation>
    </message>
    <message id="IDS_SCAN_CM">
        <source>IDS_SCAN_CM</source>
        <translation>cm</translation>
    </message>
    <message id="IDS_SCAN_EXECUTIVE">
        <source>IDS_SCAN_EXECUTIVE</source>
        <translation>Executive</translation>
    </message>
    <message id="IDS_SCAN_INCH">
        <source>IDS_SCAN_INCH</source>
        <translation>inch</translation>
    </message>
    <message id="IDS_SCAN_LEGAL">
        <source>IDS_SCAN_LEGAL</source>
        <translation>Legal</translation>
    </message>
    <message id="IDS_SCAN_LETTER">
        <source>IDS_SCAN_LETTER</source>
        <translation>Letter</translation>
    </message>
    <message id="IDS_SCAN_PIXEL">
        <source>IDS_SCAN_PIXEL</source>
        <translation>pixel</translation>
    </message>
    <message id="IDS_SCAN_STATEMENT">
        <source>IDS_SCAN_STATEMENT</source>
        <translation>Statement</translation>
    </message>
    <message id="IDS_SCAN_USERDEFINED">
        <source>IDS_SCAN_USERDEFINED</source>
        <translation>User defined</translation>
    </message>
    <message id="IDS_SET_APPLY">
        <source>IDS_SET_APPLY</source>
        <translation>Apply</translation>
    </message>
    <message id="IDS_SET_BYPASSSETTING">
        <source>IDS_SET_BYPASSSETTING</source>
        <translation>Bypass tray setting</translation>
    </message>
    <message id="IDS_SET_CUSTOMLENGTH">
        <source>IDS_SET_CUSTOMLENGTH</source>
        <translation>Custom length</translation>
    </message>
    <message id="IDS_SET_CUSTOMUNIT">
        <source>IDS_SET_CUSTOMUNIT</source>
        <translation>Custom size unit</translation>
    </message>
    <message id="IDS_SET_CUSTOMWIDTH">
        <source>IDS_SET_CUSTOMWIDTH</source>
        <translation>Custom width</translation>
    </message>
    <message id="IDS_SET_HELP">
        <source>IDS_SET_HELP</source>
        <translation>Help</translation>
    </message>
    <message id="IDS_SET_MEDIATYPE">
        <source>IDS_SET_MEDIATYPE</source>
        <translation>Media type</translation>
    </message>
    <message id="IDS_SET_MISMATCH">
        <source>IDS_SET_MISMATCH</source>
        <translation>Paper size mismatch detection</translation>
    </message>
    <message id="IDS_SET_PAPERHANDLING">
        <source>IDS_SET_PAPERHANDLING</source>
        <translation>Paper handling</translation>
    </message>
    <message id="IDS_SET_PAPERSIZE">
        <source>IDS_SET_PAPERSIZE</source>
        <translation>Paper size</translation>
    </message>
    <message id="IDS_SET_PCL_COURIER">
        <source>IDS_SET_PCL_COURIER</source>
        <translation>Courier font</translation>
    </message>
    <message id="IDS_SET_PCL_CRTOLF">
        <source>IDS_SET_PCL_CRTOLF</source>
        <translation>CR to CR+LF</translation>
    </message>
    <message id="IDS_SET_PCL_FONTNUMBER">
        <source>IDS_SET_PCL_FONTNUMBER</source>
        <translation>Font number</translation>
    </message>
    <message id="IDS_SET_PCL_FORMLINES">
        <source>IDS_SET_PCL_FORMLINES</source>
        <translation>Form lines</translation>
    </message>
    <message id="IDS_SET_PCL_ORIENTATION">
        <source>IDS_SET_PCL_ORIENTATION</source>
        <translation>Orientation</translation>
    </message>
    <message id="IDS_SET_PCL_PITCH">
        <source>IDS_SET_PCL_PITCH</source>
        <translation>Pitch</translation>
    </message>
    <message id="IDS_SET_PCL_POINTSIZE">
        <source>IDS_SET_PCL_POINTSIZE</source>
        <translation>Point size</translation>
    </message>
    <message id="IDS_SET_PCL_SYMBOLSET">
        <source>IDS_SET_PCL_SYMBOLSET</source>
        <translation>Symbol set</translation>
    </message>
    <message id="IDS_SET_PCL_WIDEA4">
        <source>IDS_SET_PCL_WIDEA4</source>
        <translation>Wide A4</translation>
    </message>
    <message id="IDS_SET_RM_COMMTEST">
        <source>IDS_SET_RM_COMMTEST</source>
        <translation>Communication test</translation>
    </message>
    <message id="IDS_SET_RM_HOST">
        <source>IDS_SET_RM_HOST</source>
        <translation>Proxy host</translation>
    </message>
    <message id="IDS_SET_RM_LOCATION">
        <source>IDS_SET_RM_LOCATION</source>
        <translation>Gateway location</translation>
    </message>
    <message id="IDS_SET_RM_PASSWORD">
        <source>IDS_SET_RM_PASSWORD</source>
        <translation>Password</translation>
    </message>
    <message id="IDS_SET_RM_PORT">
        <source>IDS_SET_RM_PORT</source>
        <translation>Port</translation>
    </message>
    <message id="IDS_SET_RM_PROXY">
        <source>IDS_SET_RM_PROXY</source>
        <translation>HTTP proxy</translation>
    </message>
    <message id="IDS_SET_RM_REFERENCE">
        <source>IDS_SET_RM_REFERENCE</source>
        <translation>Reference</translation>
    </message>
    <message id="IDS_SET_RM_REGISTRATION">
        <source>IDS_SET_RM_REGISTRATION</source>
        <translation>Registration</translation>
    </message>
    <message id="IDS_SET_RM_REQUESTNO">
        <source>IDS_SET_RM_REQUESTNO</source>
        <translation>Installation request number</translation>
    </message>
    <message id="IDS_SET_RM_SERVICE">
        <source>IDS_SET_RM_SERVICE</source>
        <translation>Remote service</translation>
    </message>
    <message id="IDS_SET_RM_USEPROXY">
        <source>IDS_SET_RM_USEPROXY</source>
        <translation>Use a proxy</translation>
    </message>
    <message id="IDS_SET_RM_USER">
        <source>IDS_SET_RM_USER</source>
        <translation>User name</translation>
    </message>
    <message id="IDS_SET_TAB_IPV6">
        <source>IDS_SET_TAB_IPV6</source>
        <translation>IPv6</translation>
    </message>
    <message id="IDS_SET_TAB_MAINTENANCE">
        <source>IDS_SET_TAB_MAINTENANCE</source>
        <translation>Maintenance</translation>
    </message>
    <message id="IDS_SET_TAB_NETWORK1">
        <source>IDS_SET_TAB_NETWORK1</source>
        <translation>Network 1</translation>
    </message>
    <message id="IDS_SET_TAB_NETWORK2">
        <source>IDS_SET_TAB_NETWORK2</source>
        <translation>Network 2</translation>
    </message>
    <message id="IDS_SET_TAB_NETWORK3">
        <source>IDS_SET_TAB_NETWORK3</source>
        <translation>Network 3</translation>
    </message>
    <message id="IDS_SET_TAB_PAPERINPUT">
        <source>IDS_SET_TAB_PAPERINPUT</source>
        <translation>Paper input</translation>
    </message>
    <message id="IDS_SET_TAB_PRINTER">
        <source>IDS_SET_TAB_PRINTER</source>
        <translation>Printer</translation>
    </message>
    <message id="IDS_SET_TAB_REMOTE">
        <source>IDS_SET_TAB_REMOTE</source>
        <translation>Remote</translation>
    </message>
    <message id="IDS_SET_TAB_SYSTEM">
        <source>IDS_SET_TAB_SYSTEM</source>
        <translation>System</translation>
    </message>
    <message id="IDS_SET_TAB_WIRELESS">
        <source>IDS_SET_TAB_WIRELESS</source>
        <translation>Wireless</translation>
    </message>
    <message id="IDS_SET_TRAYPRIORITY">
        <source>IDS_SET_TRAYPRIORITY</source>
        <translation>Tray priority</translation>
    </message>
    <message id="IDS_SET_WL_AUTH">
        <source>IDS_SET_WL_AUTH</source>
        <translation>Authentication</translation>
    </message>
    <message id="IDS_SET_WL_CHANNEL">
        <source>IDS_SET_WL_CHANNEL</source>
        <translation>Channel</translation>
    </message>
    <message id="IDS_SET_WL_COMMUNMODE">
        <source>IDS_SET_WL_COMMUNMODE</source>
        <translation>Communication mode</translation>
    </message>
    <message id="IDS_SET_WL_CONNECT">
        <source>IDS_SET_WL_CONNECT</source>
        <translation>Connect</translation>
    </message>
    <message id="IDS_SET_WL_CONNECTMETHOD">
        <source>IDS_SET_WL_CONNECTMETHOD</source>
        <translation>Setup</translation>
    </message>
    <message id="IDS_SET_WL_ENCRYPTION">
        <source>IDS_SET_WL_ENCRYPTION</source>
        <translation>Encryption</translation>
    </message>
    <message id="IDS_SET_WL_GETPIN">
        <source>IDS_SET_WL_GETPIN</source>
        <translation>Get PIN</translation>
    </message>
    <message id="IDS_SET_WL_MAC">
        <source>IDS_SET_WL_MAC</source>
        <translation>MAC address</translation>
    </message>
    <message id="IDS_SET_WL_MANUAL">
        <source>IDS_SET_WL_MANUAL</source>
        <translation>Manual setup</translation>
    </message>
    <message id="IDS_SET_WL_PASSPHRASE">
        <source>IDS_SET_WL_PASSPHRASE</source>
        <translation>WPA passphrase</translation>
    </message>
    <message id="IDS_SET_WL_SHOWKEY">
        <source>IDS_SET_WL_SHOWKEY</source>
        <translation>Show</translation>
    </message>
    <message id="IDS_SET_WL_PIN">
        <source>IDS_SET_WL_PIN</source>
        <translation>PIN</translation>
    </message>
    <message id="IDS_SET_WL_PINCODE">
        <source>IDS_SET_WL_PINCODE</source>
        <translation>PIN code</translation>
    </message>
    <message id="IDS_SET_WL_PUSHBUTTON">
        <source>IDS_SET_WL_PUSHBUTTON</source>
        <translation>Push button</translation>
    </message>
    <message id="IDS_SET_WL_SETSSID">
        <source>IDS_SET_WL_SETSSID</source>
        <translation>Network name (SSID)</translation>
    </message>
    <message id="IDS_SET_WL_SETTINGS">
        <source>IDS_SET_WL_SETTINGS</source>
        <translation>Wireless LAN settings</translation>
    </message>
    <message id="IDS_SET_WL_SIGNAL">
        <source>IDS_SET_WL_SIGNAL</source>
        <translation>Signal strength</translation>
    </message>
    <message id="IDS_SET_WL_SSID">
        <source>IDS_SET_WL_SSID</source>
        <translation>Network name (SSID)</translation>
    </message>
    <message id="IDS_SET_WL_STATE">
        <source>IDS_SET_WL_STATE</source>
        <translation>Wireless LAN status</translation>
    </message>
    <message id="IDS_SET_WL_STATUS">
        <source>IDS_SET_WL_STATUS</source>
        <translation>Status</translation>
    </message>
    <message id="IDS_SET_WL_WEPFORMAT">
        <source>IDS_SET_WL_WEPFORMAT</source>
        <translation>WEP key format</translation>
    </message>
    <message id="IDS_SET_WL_WEPKEY">
        <source>IDS_SET_WL_WEPKEY</source>
        <translation>WEP key</translation>
    </message>
    <message id="IDS_SET_WL_WEPKEYID">
        <source>IDS_SET_WL_WEPKEYID</source>
        <translation>WEP key number</translation>
    </message>
    <message id="IDS_SET_WL_WEPLENGTH">
        <source>IDS_SET_WL_WEPLENGTH</source>
        <translation>WEP key length</translation>
    </message>
    <message id="IDS_SET_WL_WPS">
        <source>IDS_SET_WL_WPS</source>
        <translation>WPS</translation>
    </message>
    <message id="IDS_SIMCHINESE">
        <source>IDS_SIMCHINESE</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message id="IDS_SMTPANONY">
        <source>IDS_SMTPANONY</source>
        <translation>None</translation>
    </message>
    <message id="IDS_SMTPAUTHEN">
        <source>IDS_SMTPAUTHEN</source>
        <translation>SMTP authentication</translation>
    </message>
    <message id="IDS_SMTPPOP">
        <source>IDS_SMTPPOP</source>
        <translation>POP before SMTP</translation>
    </message>
    <message id="IDS_SPANISH">
        <source>IDS_SPANISH</source>
        <translation>Spanish</translation>
    </message>
    <message id="IDS_STSPOWEROFF">
        <source>IDS_STSPOWEROFF</source>
        <translation>The printer does not answer. Please check that it is switched on and connected.</translation>
    </message>
    <message id="IDS_STS_CALIBRATING">
        <source>IDS_STS_CALIBRATING</source>
        <translation>Adjusting the print quality</translation>
    </message>
    <message id="IDS_STS_CANCELLING">
        <source>IDS_STS_CANCELLING</source>
        <translation>Cancelling the job</translation>
    </message>
    <message id="IDS_STS_COVEROPEN">
        <source>IDS_STS_COVEROPEN</source>
        <translation>The cover is open. Please close it.</translation>
    </message>
    <message id="IDS_STS_DEEPSLEEP">
        <source>IDS_STS_DEEPSLEEP</source>
        <translation>Deep sleep mode</translation>
    </message>
    <message id="IDS_STS_ERROR">
        <source>IDS_STS_ERROR</source>
        <translation>Printer error.</translation>
    </message>
    <message id="IDS_STS_JAM_BACK">
        <source>IDS_STS_JAM_BACK</source>
        <translation>Paper jam at the back. Open the back cover and remove the paper.</translation>
    </message>
    <message id="IDS_STS_JAM_DUPLEX">
        <source>IDS_STS_JAM_DUPLEX</source>
        <translation>Paper jam in the duplex unit. Open the back cover and remove the paper.</translation>
    </message>
    <message id="IDS_STS_JAM_INSIDE">
        <source>IDS_STS_JAM_INSIDE</source>
        <translation>Paper jam inside the printer. Open the front cover and remove the paper.</translation>
    </message>
    <message id="IDS_STS_JAM_TRAY1">
        <source>IDS_STS_JAM_TRAY1</source>
        <translation>Paper jam at tray 1. Pull out tray 1 and remove the paper.</translation>
    </message>
    <message id="IDS_STS_JAM_TRAY2">
        <source>IDS_STS_JAM_TRAY2</source>
        <translation>Paper jam at tray 2. Pull out tray 2 and remove the paper.</translation>
    </message>
    <message id="IDS_STS_MEMORYFULL">
        <source>IDS_STS_MEMORYFULL</source>
        <translation>The printer's memory is full.</translation>
    </message>
    <message id="IDS_STS_MISFEED_TRAY1">
        <source>IDS_STS_MISFEED_TRAY1</source>
        <translation>Paper misfeed at tray 1.</translation>
    </message>
    <message id="IDS_STS_MISFEED_TRAY2">
        <source>IDS_STS_MISFEED_TRAY2</source>
        <translation>Paper misfeed at tray 2.</translation>
    </message>
    <message id="IDS_STS_NOTONER">
        <source>IDS_STS_NOTONER</source>
        <translation>No toner cartridge is installed.</translation>
    </message>
    <message id="IDS_STS_NOTRAY1">
        <source>IDS_STS_NOTRAY1</source>
        <translation>Tray 1 is not installed.</translation>
    </message>
    <message id="IDS_STS_PAPEREND">
        <source>IDS_STS_PAPEREND</source>
        <translation>Out of paper. Please load paper.</translation>
    </message>
    <message id="IDS_STS_PAPERSIZE">
        <source>IDS_STS_PAPERSIZE</source>
        <translation>The paper size does not match.</translation>
    </message>
    <message id="IDS_STS_PRINTING">
        <source>IDS_STS_PRINTING</source>
        <translation>Printing</translation>
    </message>
    <message id="IDS_STS_PROCESSING">
        <source>IDS_STS_PROCESSING</source>
        <translation>Processing data</translation>
    </message>
    <message id="IDS_STS_READY">
        <source>IDS_STS_READY</source>
        <translation>Ready</translation>
    </message>
    <message id="IDS_STS_SLEEP">
        <source>IDS_STS_SLEEP</source>
        <translation>Energy saver mode</translation>
    </message>
    <message id="IDS_STS_TONEREND">
        <source>IDS_STS_TONEREND</source>
        <translation>The toner is empty. Please replace the toner cartridge.</translation>
    </message>
    <message id="IDS_STS_TRAY1OPEN">
        <source>IDS_STS_TRAY1OPEN</source>
        <translation>Tray 1 is open.</translation>
    </message>
    <message id="IDS_STS_TRAY2OPEN">
        <source>IDS_STS_TRAY2OPEN</source>
        <translation>Tray 2 is open.</translation>
    </message>
    <message id="IDS_STS_WARMINGUP">
        <source>IDS_STS_WARMINGUP</source>
        <translation>Warming up</translation>
    </message>
    <message id="IDS_STS_WASTEFULL">
        <source>IDS_STS_WASTEFULL</source>
        <translation>The waste toner box is full. Please replace it.</translation>
    </message>
    <message id="IDS_SWEDISH">
        <source>IDS_SWEDISH</source>
        <translation>Swedish</translation>
    </message>
    <message id="IDS_SYMLEGAL">
        <source>IDS_SYMLEGAL</source>
        <translation>Legal</translation>
    </message>
    <message id="IDS_SYSTEM_EGERGYSAVE2_TEXT">
        <source>IDS_SYSTEM_EGERGYSAVE2_TEXT</source>
        <translation>Sleep after 1 to 20 minutes</translation>
    </message>
    <message id="IDS_SYSTEM_EGERGYSAVE2_TEXT120">
        <source>IDS_SYSTEM_EGERGYSAVE2_TEXT120</source>
        <translation>Sleep after 1 to 120 minutes</translation>
    </message>
    <message id="IDS_SYSTEM_EGERGYSAVE2_TEXT240">
        <source>IDS_SYSTEM_EGERGYSAVE2_TEXT240</source>
        <translation>Sleep after 1 to 240 minutes</translation>
    </message>
    <message id="IDS_SYSTEM_EGERGYSAVE2_TEXT60">
        <source>IDS_SYSTEM_EGERGYSAVE2_TEXT60</source>
        <translation>Sleep after 1 to 60 minutes</translation>
    </message>
    <message id="IDS_SYSTEM_ENERGYSAVE2">
        <source>IDS_SYSTEM_ENERGYSAVE2</source>
        <translation>Deep sleep</translation>
    </message>
    <message id="IDS_SYSTEM_ENERGYSAVE2_120">
        <source>IDS_SYSTEM_ENERGYSAVE2_120</source>
        <translation>Deep sleep</translation>
    </message>
    <message id="IDS_SYSTEM_ENERGYSAVE2_240">
        <source>IDS_SYSTEM_ENERGYSAVE2_240</source>
        <translation>Deep sleep</translation>
    </message>
    <message id="IDS_SYSTEM_ENERGYSAVE2_60">
        <source>IDS_SYSTEM_ENERGYSAVE2_60</source>
        <translation>Deep sleep</translation>
    </message>
    <message id="IDS_SYS_ACCESSCODE">
        <source>IDS_SYS_ACCESSCODE</source>
        <translation>Access code</translation>
    </message>
    <message id="IDS_SYS_AUTOCONTINUE">
        <source>IDS_SYS_AUTOCONTINUE</source>
        <translation>Auto continue</translation>
    </message>
    <message id="IDS_SYS_BLANKPAGE">
        <source>IDS_SYS_BLANKPAGE</source>
        <translation>Blank pages</translation>
    </message>
    <message id="IDS_SYS_CHANGECODE">
        <source>IDS_SYS_CHANGECODE</source>
        <translation>Change access code...</translation>
    </message>
    <message id="IDS_SYS_CHANGECODE_TITLE">
        <source>IDS_SYS_CHANGECODE_TITLE</source>
        <translation>Change access code</translation>
    </message>
    <message id="IDS_SYS_COMMENT">
        <source>IDS_SYS_COMMENT</source>
        <translation>Machine comment</translation>
    </message>
    <message id="IDS_SYS_CONFIRMCODE">
        <source>IDS_SYS_CONFIRMCODE</source>
        <translation>Confirm access code</translation>
    </message>
    <message id="IDS_SYS_COPIES">
        <source>IDS_SYS_COPIES</source>
        <translation>Copies</translation>
    </message>
    <message id="IDS_SYS_DENSITY">
        <source>IDS_SYS_DENSITY</source>
        <translation>Image density</translation>
    </message>
    <message id="IDS_SYS_ENERGYSAVER1">
        <source>IDS_SYS_ENERGYSAVER1</source>
        <translation>Energy saver 1</translation>
    </message>
    <message id="IDS_SYS_ENERGYSAVER2">
        <source>IDS_SYS_ENERGYSAVER2</source>
        <translation>Energy saver 2</translation>
    </message>
    <message id="IDS_SYS_ENERGYTIMER">
        <source>IDS_SYS_ENERGYTIMER</source>
        <translation>Energy saver timer</translation>
    </message>
    <message id="IDS_SYS_ERRORPAGE">
        <source>IDS_SYS_ERRORPAGE</source>
        <translation>Print error page</translation>
    </message>
    <message id="IDS_SYS_LANGUAGE">
        <source>IDS_SYS_LANGUAGE</source>
        <translation>Panel language</translation>
    </message>
    <message id="IDS_SYS_LOWHUMIDITY">
        <source>IDS_SYS_LOWHUMIDITY</source>
        <translation>Low humidity mode</translation>
    </message>
    <message id="IDS_SYS_NEWCODE">
        <source>IDS_SYS_NEWCODE</source>
        <translation>New access code</translation>
    </message>
    <message id="IDS_SYS_SUBPAPER">
        <source>IDS_SYS_SUBPAPER</source>
        <translation>A4/Letter substitution</translation>
    </message>
    <message id="IDS_SYS_TONEREND">
        <source>IDS_SYS_TONEREND</source>
        <translation>When the toner runs out</translation>
    </message>
    <message id="IDS_SYS_TWOSIDED">
        <source>IDS_SYS_TWOSIDED</source>
        <translation>Two-sided print</translation>
    </message>
    <message id="IDS_SYS_WEBADDRESS">
        <source>IDS_SYS_WEBADDRESS</source>
        <translation>Product web page</translation>
    </message>
    <message id="IDS_TIMEOUT15">
        <source>IDS_TIMEOUT15</source>
        <translation>15 seconds</translation>
    </message>
    <message id="IDS_TIMEOUT300">
        <source>IDS_TIMEOUT300</source>
        <translation>300 seconds</translation>
    </message>
    <message id="IDS_TIMEOUT60">
        <source>IDS_TIMEOUT60</source>
        <translation>60 seconds</translation>
    </message>
    <message id="IDS_TIP_CANT_RETRIEVE_PRINTER_STATUS">
        <source>IDS_TIP_CANT_RETRIEVE_PRINTER_STATUS</source>
        <translation>The printer status cannot be read.</translation>
    </message>
    <message id="IDS_TIP_RESET">
        <source>IDS_TIP_RESET</source>
        <translation>Do you want to restore the printer's factory settings?</translation>
    </message>
    <message id="IDS_TITLE_INFORMATION">
        <source>IDS_TITLE_INFORMATION</source>
        <translation>Information</translation>
    </message>
    <message id="IDS_TRACHINESE">
        <source>IDS_TRACHINESE</source>
        <translation>Traditional Chinese</translation>
    </message>
    <message id="IDS_TRAY1">
        <source>IDS_TRAY1</source>
        <translation>Tray 1</translation>
    </message>
    <message id="IDS_TRAY2">
        <source>IDS_TRAY2</source>
        <translation>Tray 2</translation>
    </message>
    <message id="IDS_TRAYMP">
        <source>IDS_TRAYMP</source>
        <translation>Bypass tray</translation>
    </message>
    <message id="IDS_TURKISH">
        <source>IDS_TURKISH</source>
        <translation>Turkish</translation>
    </message>
    <message id="IDS_TV_COUNTER">
        <source>IDS_TV_COUNTER</source>
        <translation>Counters</translation>
    </message>
    <message id="IDS_TV_INPUTTRAY">
        <source>IDS_TV_INPUTTRAY</source>
        <translation>Input Trays</translation>
    </message>
    <message id="IDS_TV_NETWORK">
        <source>IDS_TV_NETWORK</source>
        <translation>Network</translation>
    </message>
    <message id="IDS_TV_SUPPLY">
        <source>IDS_TV_SUPPLY</source>
        <translation>Supplies</translation>
    </message>
    <message id="IDS_TV_SYSTEM">
        <source>IDS_TV_SYSTEM</source>
        <translation>System</translation>
    </message>
    <message id="IDS_TV_TONER">
        <source>IDS_TV_TONER</source>
        <translation>Toner</translation>
    </message>
    <message id="IDS_UI_CONNECT">
        <source>IDS_UI_CONNECT</source>
        <translation>Connect</translation>
    </message>
    <message id="IDS_UI_CONNECTING">
        <source>IDS_UI_CONNECTING</source>
        <translation>Connecting to the printer...</translation>
    </message>
    <message id="IDS_UI_COPYRIGHT">
        <source>IDS_UI_COPYRIGHT</source>
        <translation>A monitor for Orvan LM printers</translation>
    </message>
    <message id="IDS_UI_ENTERACCESSCODE">
        <source>IDS_UI_ENTERACCESSCODE</source>
        <translation>Please enter the access code:</translation>
    </message>
    <message id="IDS_UI_FILENAME">
        <source>IDS_UI_FILENAME</source>
        <translation>Document</translation>
    </message>
    <message id="IDS_UI_IPADDRESS">
        <source>IDS_UI_IPADDRESS</source>
        <translation>IP address:</translation>
    </message>
    <message id="IDS_UI_JOBLOG">
        <source>IDS_UI_JOBLOG</source>
        <translation>Job Log</translation>
    </message>
    <message id="IDS_UI_JOBSTATUS">
        <source>IDS_UI_JOBSTATUS</source>
        <translation>Result</translation>
    </message>
    <message id="IDS_UI_PAGES">
        <source>IDS_UI_PAGES</source>
        <translation>Pages</translation>
    </message>
    <message id="IDS_UI_PRINT">
        <source>IDS_UI_PRINT</source>
        <translation>Print</translation>
    </message>
    <message id="IDS_UI_PRINTER">
        <source>IDS_UI_PRINTER</source>
        <translation>Printer:</translation>
    </message>
    <message id="IDS_UI_PRINTERSETTINGS">
        <source>IDS_UI_PRINTERSETTINGS</source>
        <translation>Printer Settings...</translation>
    </message>
    <message id="IDS_UI_REFRESH">
        <source>IDS_UI_REFRESH</source>
        <translation>Refresh every:</translation>
    </message>
    <message id="IDS_UI_SCAN">
        <source>IDS_UI_SCAN</source>
        <translation>Scan...</translation>
    </message>
    <message id="IDS_UI_STARTDATE">
        <source>IDS_UI_STARTDATE</source>
        <translation>Started</translation>
    </message>
    <message id="IDS_UI_UPDATE">
        <source>IDS_UI_UPDATE</source>
        <translation>Update</translation>
    </message>
    <message id="IDS_UI_USERNAME">
        <source>IDS_UI_USERNAME</source>
        <translation>User</translation>
    </message>
    <message id="IDS_UI_USERTOOL">
        <source>IDS_UI_USERTOOL</source>
        <translation>User Tool</translation>
    </message>
    <message id="IDS_UI_WEBSITE">
        <source>IDS_UI_WEBSITE</source>
        <translation>Visit our website</translation>
    </message>
    <message id="IDS_USE">
        <source>IDS_USE</source>
        <translation>Used</translation>
    </message>
    <message id="IDS_VNINTL">
        <source>IDS_VNINTL</source>
        <translation>Ventura International</translation>
    </message>
    <message id="IDS_VNMATH">
        <source>IDS_VNMATH</source>
        <translation>Ventura Math</translation>
    </message>
    <message id="IDS_VNUS">
        <source>IDS_VNUS</source>
        <translation>Ventura US</translation>
    </message>
    <message id="IDS_WARMINGUP">
        <source>IDS_WARMINGUP</source>
        <translation>Warming up...</translation>
    </message>
    <message id="IDS_WARNING_FUSEREND">
        <source>IDS_WARNING_FUSEREND</source>
        <translation>Replace the fuser unit.</translation>
    </message>
    <message id="IDS_WARNING_IRRETONER">
        <source>IDS_WARNING_IRRETONER</source>
        <translation>The toner cartridge is not recognised.</translation>
    </message>
    <message id="IDS_WARNING_NETDEV">
        <source>IDS_WARNING_NETDEV</source>
        <translation>Network warning.</translation>
    </message>
    <message id="IDS_WARNING_PAPERFEEDEND">
        <source>IDS_WARNING_PAPERFEEDEND</source>
        <translation>Replace the paper feed unit.</translation>
    </message>
    <message id="IDS_WARNING_TONEREND">
        <source>IDS_WARNING_TONEREND</source>
        <translation>Replace the toner cartridge.</translation>
    </message>
    <message id="IDS_WARNING_TONERNEAREND">
        <source>IDS_WARNING_TONERNEAREND</source>
        <translation>Toner is low.</translation>
    </message>
    <message id="IDS_WARNING_TRANSFEREND">
        <source>IDS_WARNING_TRANSFEREND</source>
        <translation>Replace the transfer unit.</translation>
    </message>
    <message id="IDS_WARNING_USBDEV">
        <source>IDS_WARNING_USBDEV</source>
        <translation>USB warning.</translation>
    </message>
    <message id="IDS_WIFI_ADHOC">
        <source>IDS_WIFI_ADHOC</source>
        <translation>Ad hoc</translation>
    </message>
    <message id="IDS_WIFI_AES">
        <source>IDS_WIFI_AES</source>
        <translation>AES</translation>
    </message>
    <message id="IDS_WIFI_ASCII">
        <source>IDS_WIFI_ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message id="IDS_WIFI_CONFIGURED">
        <source>IDS_WIFI_CONFIGURED</source>
        <translation>Configured</translation>
    </message>
    <message id="IDS_WIFI_CONNECTED">
        <source>IDS_WIFI_CONNECTED</source>
        <translation>Connected</translation>
    </message>
    <message id="IDS_WIFI_CONNECTING">
        <source>IDS_WIFI_CONNECTING</source>
        <translation>Connecting</translation>
    </message>
    <message id="IDS_WIFI_DIRECT">
        <source>IDS_WIFI_DIRECT</source>
        <translation>Wi-Fi Direct</translation>
    </message>
    <message id="IDS_WIFI_DISCONNECTED">
        <source>IDS_WIFI_DISCONNECTED</source>
        <translation>Disconnected</translation>
    </message>
    <message id="IDS_WIFI_FAIR">
        <source>IDS_WIFI_FAIR</source>
        <translation>Fair</translation>
    </message>
    <message id="IDS_WIFI_GOOD">
        <source>IDS_WIFI_GOOD</source>
        <translation>Good</translation>
    </message>
    <message id="IDS_WIFI_HEX">
        <source>IDS_WIFI_HEX</source>
        <translation>Hexadecimal</translation>
    </message>
    <message id="IDS_WIFI_HWERR">
        <source>IDS_WIFI_HWERR</source>
        <translation>Hardware error</translation>
    </message>
    <message id="IDS_WIFI_INFRA">
        <source>IDS_WIFI_INFRA</source>
        <translation>Infrastructure</translation>
    </message>
    <message id="IDS_WIFI_INITAIL">
        <source>IDS_WIFI_INITAIL</source>
        <translation>Initialising</translation>
    </message>
    <message id="IDS_WIFI_MIXEDTKIPAES">
        <source>IDS_WIFI_MIXEDTKIPAES</source>
        <translation>TKIP/AES</translation>
    </message>
    <message id="IDS_WIFI_MIXEDWPA">
        <source>IDS_WIFI_MIXEDWPA</source>
        <translation>WPA/WPA2</translation>
    </message>
    <message id="IDS_WIFI_NOCONFIG">
        <source>IDS_WIFI_NOCONFIG</source>
        <translation>Not configured</translation>
    </message>
    <message id="IDS_WIFI_NONE">
        <source>IDS_WIFI_NONE</source>
        <translation>None</translation>
    </message>
    <message id="IDS_WIFI_OPENSYS">
        <source>IDS_WIFI_OPENSYS</source>
        <translation>Open system</translation>
    </message>
    <message id="IDS_WIFI_POOR">
        <source>IDS_WIFI_POOR</source>
        <translation>Poor</translation>
    </message>
    <message id="IDS_WIFI_SHAREKEY">
        <source>IDS_WIFI_SHAREKEY</source>
        <translation>Shared key</translation>
    </message>
    <message id="IDS_WIFI_UNAVAIL">
        <source>IDS_WIFI_UNAVAIL</source>
        <translation>Unavailable</translation>
    </message>
    <message id="IDS_WIFI_WEP">
        <source>IDS_WIFI_WEP</source>
        <translation>WEP</translation>
    </message>
    <message id="IDS_WIFI_WEP128">
        <source>IDS_WIFI_WEP128</source>
        <translation>128 bit</translation>
    </message>
    <message id="IDS_WIFI_WEP64">
        <source>IDS_WIFI_WEP64</source>
        <translation>64 bit</translation>
    </message>
    <message id="IDS_WIFI_WPA2">
        <source>IDS_WIFI_WPA2</source>
        <translation>WPA2</translation>
    </message>
    <message id="IDS_WIN30">
        <source>IDS_WIN30</source>
        <translation>Windows 3.0</translation>
    </message>
    <message id="IDS_WINBALT">
        <source>IDS_WINBALT</source>
        <translation>Windows Baltic</translation>
    </message>
    <message id="IDS_WINL1">
        <source>IDS_WINL1</source>
        <translation>Windows Latin 1</translation>
    </message>
    <message id="IDS_WINL2">
        <source>IDS_WINL2</source>
        <translation>Windows Latin 2</translation>
    </message>
    <message id="IDS_WINL5">
        <source>IDS_WINL5</source>
        <translation>Windows Latin 5</translation>
    </message>
    <message id="IDS_WPS_FAILED">
        <source>IDS_WPS_FAILED</source>
        <translation>WPS failed.</translation>
    </message>
    <message id="IDS_WPS_PINCODECONNECT">
        <source>IDS_WPS_PINCODECONNECT</source>
        <translation>Enter the PIN shown here on your wireless access point. Connecting...</translation>
    </message>
    <message id="IDS_WPS_SUCCEED">
        <source>IDS_WPS_SUCCEED</source>
        <translation>WPS succeeded.</translation>
    </message>
    <message id="IDS_WTEMPTY">
        <source>IDS_WTEMPTY</source>
        <translation>OK</translation>
    </message>
    <message id="IDS_YOH3ENV">
        <source>IDS_YOH3ENV</source>
        <translation>Japanese envelope You 3</translation>
    </message>
    <message id="IDS_YOH4ENV">
        <source>IDS_YOH4ENV</source>
        <translation>Japanese envelope You 4</translation>
    </message>
    <message id="TRAY1">
        <source>TRAY1</source>
        <translation>Tray 1</translation>
    </message>
    <message id="TRAY2">
        <source>TRAY2</source>
        <translation>Tray 2</translation>
    </message>
    <message id="TRAY4">
        <source>TRAY4</source>
        <translation>Tray 4</translation>
    </message>
    <message id="UNKNOWNTRAY">
        <source>UNKNOWNTRAY</source>
        <translation>Unknown tray</translation>
    </message>
</context>
</TS>
