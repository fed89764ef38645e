#include "WirelessPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "OutcomeSheet.h"
#include "SettingsFrame.h"
#include "Sheet.h"
#include "Translations.h"
#include "ui_WirelessPage.h"

namespace lumetor::settings {

namespace {

// The width is fixed so that a long message wraps and the dialog grows in height.
constexpr int kWaitingWidth = 360;

std::string localized(const std::string& key) {
    return platform::localizedString(QString::fromStdString(key)).toStdString();
}

}  // namespace

WirelessPage::WirelessPage(SettingsFrame& frame, WPSLink* wps, platform::MainThreadExecutor& mainThread,
                           QWidget* parent)
    : QWidget(parent), frame_(frame), ui_(std::make_unique<Ui::WirelessPage>()) {
    ui_->setupUi(this);
    connectMethod_ = new QButtonGroup(this);
    connectMethod_->addButton(ui_->wlConnectManual, WirelessTab::kManualRow);
    connectMethod_->addButton(ui_->wlConnectWPS, WirelessTab::kWPSRow);
    wpsMethod_ = new QButtonGroup(this);
    wpsMethod_->addButton(ui_->wlWPSPushButton, WirelessTab::kPushButtonRow);
    wpsMethod_->addButton(ui_->wlWPSPIN, WirelessTab::kPINRow);
    ui_->wlWPSPushButton->setChecked(true);
    ui_->wlConnectManual->setChecked(true);
    // The channel is never shown from nor written to the record.
    ui_->wlSetChannel->hide();
    ui_->wlSetChannelStaticText->hide();

    const auto popUp = [this](QComboBox* box) -> PopUpControl& { return adapters_.popUp(box); };
    const auto text = [this](QLineEdit* edit) -> TextFieldControl& { return adapters_.text(edit); };
    const auto plain = [this](QWidget* widget) -> WidgetControl& { return adapters_.widget(widget); };
    auto& u = *ui_;
    WirelessControls controls{text(u.wlStatus),
                              text(u.wlMAC),
                              text(u.wlCommunMode),
                              text(u.wlSSID),
                              text(u.wlChannel),
                              text(u.wlSignalStrength),
                              text(u.wlSetSSID),
                              plain(u.wlSetSSIDStaticText),
                              popUp(u.wlSetCommunMode),
                              plain(u.wlSetCommunModeStaticText),
                              popUp(u.wlSetChannel),
                              plain(u.wlSetChannelStaticText),
                              popUp(u.wlSetAuth),
                              plain(u.wlSetAuthStaticText),
                              popUp(u.wlSetEncryption),
                              plain(u.wlSetEncryptionStaticText),
                              text(u.wlSetWPAPassphrase),
                              plain(u.wlSetWPAPassphraseStaticText),
                              popUp(u.wlSetWEPLength),
                              plain(u.wlSetWEPLengthStaticText),
                              popUp(u.wlSetWEPKeyID),
                              plain(u.wlSetWEPKeyIDStaticText),
                              popUp(u.wlSetWEPFormat),
                              plain(u.wlSetWEPFormatStaticText),
                              text(u.wlSetWEPKey),
                              plain(u.wlSetWEPKeyStaticText),
                              adapters_.make<ButtonRows>(connectMethod_),
                              adapters_.make<ButtonRows>(wpsMethod_),
                              text(u.wlWPSPINCode),
                              plain(u.wlWPSKeyStaticText),
                              plain(u.wlGetPINCodeButton),
                              plain(u.wlConnectButton),
                              plain(u.wlConnectMethodBox),
                              plain(u.wlWPSMethodBox)};
    tab_ = std::make_unique<WirelessTab>(controls, frame, localized);

    const auto onChoice = [this](QComboBox* box, auto action) {
        connect(box, &QComboBox::activated, this, [action] { action(); });
    };
    onChoice(u.wlSetCommunMode, [this] { tab_->WiFiModeChanged(); });
    onChoice(u.wlSetAuth, [this] { tab_->AuthenticationChanged(); });
    onChoice(u.wlSetEncryption, [this] { tab_->EncryptionChanged(); });
    onChoice(u.wlSetWEPFormat, [this] { tab_->WEPFormatChanged(); });
    for (QComboBox* box : {u.wlSetWEPLength, u.wlSetWEPKeyID}) {
        onChoice(box, [&frame] { frame.popUpChanged(); });
    }
    connect(connectMethod_, &QButtonGroup::idClicked, this, [this] { tab_->CofigurationMethodChanged(); });
    // The keys are masked; each "show" box beside one reveals it until the window closes.
    const std::pair<QCheckBox*, QLabel*> shows[] = {{u.wlShowWPAPassphrase, u.wlSetWPAPassphraseStaticText},
                                                    {u.wlShowWEPKey, u.wlSetWEPKeyStaticText}};
    for (const auto& showAndLabel : shows) {
        // Named copies, since the fuzz build's clang lets no lambda capture a structured binding.
        QCheckBox* show = showAndLabel.first;
        QLabel* label = showAndLabel.second;
        QLineEdit* key = qobject_cast<QLineEdit*>(label->buddy());
        show->setAccessibleName(QString::fromStdString(localized(show->text().toStdString()) + " " +
                                                       localized(label->text().toStdString())));
        connect(show, &QCheckBox::toggled, key,
                [key](bool shown) { key->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
        frame.addTeardownStep([show] { show->setChecked(false); });
    }
    connect(wpsMethod_, &QButtonGroup::idClicked, this, [this] { tab_->WPSMethodChanged(); });

    waiting_ = new ui::OutcomeSheet(this);
    waiting_->setObjectName(QStringLiteral("WPSConnectWaitingDialog"));
    waiting_->setFixedWidth(kWaitingWidth);
    waitingInfo_ = new QLabel(waiting_);
    waitingInfo_->setObjectName(QStringLiteral("WPSConnectWaitingDialogInfo"));
    waitingInfo_->setWordWrap(true);
    (new QVBoxLayout(waiting_))->addWidget(waitingInfo_);

    if (wps == nullptr) return;
    wps_ = std::make_unique<WPSConnection>(
        static_cast<WPSView&>(*this),
        WPSConnection::Services{wps, &worker_, &timers_, &mainThread, [&frame] { return frame.printerData(); },
                                [&frame](bool on) { frame.setIsWPSConnecting(on); }});
    frame.addTeardownStep([this] { wps_->stop(); });
    connect(u.wlGetPINCodeButton, &QPushButton::clicked, this, [this] { wps_->getPIN(); });
    connect(u.wlConnectButton, &QPushButton::clicked, this, [this] {
        wps_->connect(connectMethod_->checkedId(), wpsMethod_->checkedId(), ui_->wlWPSPINCode->text().toStdString());
    });
}

// Defined here, where ui_WirelessPage.h is included, because the unique_ptr needs the complete Ui
// type to delete it.
WirelessPage::~WirelessPage() = default;

void WirelessPage::setConnectEnabled(bool enabled) { ui_->wlConnectButton->setEnabled(enabled); }

void WirelessPage::showPIN(const std::string& pin) { ui_->wlWPSPINCode->setText(QString::fromStdString(pin)); }

void WirelessPage::showAlert(const std::string& key) { frame_.showAlert(key); }

void WirelessPage::showWaiting(const std::string& key) {
    // The text is set before the sheet begins, so it opens with its message, and the accessible
    // name is taken from the same label.
    waitingInfo_->setText(QString::fromStdString(localized(key)));
    waiting_->setAccessibleName(waitingInfo_->text());
    ui::Sheet::begin(waiting_, window(), window(), {});
}

// WPSConnection calls this from finish, and from stop only while waiting, so each call follows a
// showWaiting.
void WirelessPage::endWaiting() { ui::Sheet::end(waiting_); }

}  // namespace lumetor::settings
