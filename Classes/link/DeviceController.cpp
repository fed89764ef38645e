#include "DeviceController.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "DebugLog.h"
#include "MaskedRecord.h"
#include "RecordBuffer.h"
#include "SettingRecordBuilders.h"

using lumetor::record::PrintSettingInfo;
using lumetor::record::TabId;
using lumetor::status::QAVPJLData;

namespace lumetor::link {

namespace {

// Position of the block code inside a status block: set before a read to say which block is
// wanted, and compared afterwards with what came back.
constexpr std::size_t kCodeOffset = 4;
// A read that fails is tried again, this many library calls in all.
constexpr int kReadCallsPerBlock = 3;
// A printer that keeps echoing another code than the one asked for is asked
// again this many times before the pass gives up, so the link is never held
// for ever.
constexpr int kMaxWrongCodeRereads = 8;

constexpr std::size_t kCommandBufferSize = 128;
constexpr std::size_t kSettingsBufferSize = 1024;
constexpr std::size_t kConfirmBufferSize = 32;
constexpr std::size_t kWPSBufferSize = 256;
// sendCommand grows its buffer until the record fits; a builder answers the
// same length every time, so the second build always fits.
constexpr int kCommandBuilds = 4;
constexpr int kSettingsBuilds = 2;
// A single build, so the confirmation record gets no second try with a larger buffer;
// sendProxyConfirm checks the length instead.
constexpr int kConfirmBuilds = 1;

// Returned by readRemoteField when the read failed or the command is not one of the three remote
// ones.
constexpr int kNoProxyAnswer = 255;
constexpr std::size_t kModelNameWidth = 32;
constexpr std::uint8_t kWifiConnected = 2;
constexpr std::uint8_t kWifiConnectedToo = 7;

constexpr char kMainTableName[] = "Main";

constexpr std::uint8_t kAccessCodeBlocks[] = {1, 5, 9};
constexpr std::uint8_t kGeneralStatusBlock = 127;
constexpr std::uint8_t kMachineTypeBlock = 72;
constexpr std::uint8_t kModelNameBlock = 44;
constexpr std::uint8_t kRemoteStateBlock = 103;
constexpr std::uint8_t kProxyButtonBlocks[] = {93, 103, 104};
constexpr std::uint8_t kPINCodeBlock = 90;
constexpr std::uint8_t kWifiStatusBlock = 86;
constexpr std::uint8_t kNetworkBlock = 4;

constexpr int kRemoteReference = 10;
constexpr int kRemoteRegistration = 11;
constexpr int kRemoteCommunicationTest = 12;

// For record lengths that must not reach the printer: the program stops rather than send them.
[[noreturn]] void internalError(const char* what) {
    writeDebugLog("DeviceController internal error: %s\n", what);
    std::abort();
}

using CommandBufferBuilder = std::int64_t (*)(std::uint8_t*, std::int64_t);

// Returns an empty function for a number without a builder, which sendCommand tests for.
BufferBuilder commandBuilder(int command) {
    // The one-entry commands by command number.
    static constexpr CommandBufferBuilder kCommandBuilders[] = {
        builders::buffer::BuildCmdSelfTest,        builders::buffer::BuildCmdTestPage,
        builders::buffer::BuildCmdPCLTypeList,     builders::buffer::BuildCmdPSTypeList,
        builders::buffer::BuildCmdCrRegTray1,      builders::buffer::BuildCmdCrRegTray2,
        builders::buffer::BuildCmdCrRegBypassTray, builders::buffer::BuildCmdCrRegDuplex,
        builders::buffer::BuildCmdInitialize,
    };
    if (command >= 0 && static_cast<std::size_t>(command) < std::size(kCommandBuilders)) {
        return kCommandBuilders[command];
    }
    switch (command) {
    case kRemoteReference:
    case kRemoteRegistration:
    case kRemoteCommunicationTest:
        // Captures the number by value, because the returned function is called after this one has
        // ended.
        return [command](std::uint8_t* dst, std::int64_t size) {
            return builders::buffer::BuildCmdRemote(dst, size, command);
        };
    default: return {};
    }
}

using RecordBuilder = std::int64_t (*)(std::uint8_t*, std::int64_t, const PrintSettingInfo&);

RecordBuilder tabBuilder(TabId tab) {
    switch (tab) {
    case TabId::PaperInput: return builders::buffer::BuildSetPaperInput;
    case TabId::Maintenance: return builders::buffer::BuildSetRegistration;
    case TabId::System: return builders::buffer::BuildSetSystem;
    case TabId::IPv6: return builders::buffer::BuildSetIPv6;
    case TabId::Network1: return builders::buffer::BuildSetNetwork1;
    case TabId::Network2: return builders::buffer::BuildSetNetwork2;
    case TabId::Network3: return builders::buffer::BuildSetNetwork3;
    case TabId::Wireless: return builders::buffer::BuildSetWireless;
    case TabId::Printer: return builders::buffer::BuildSetPrinterPCL;
    case TabId::Remote: return builders::buffer::BuildSetRemoteProxy;
    case TabId::AdminAccessCode: return builders::buffer::BuildSetAdminAccessCode;
    }
    return nullptr;
}

// A name that fills the field has no terminating zero, so the search stops at the field's width,
// at most 32 bytes. With a zero at position 5 the name is the first 5 bytes.
std::string modelNameOf(const PrintSettingInfo& record) {
    const auto& field = record.prnNet18.MachineName;
    const std::size_t width = std::min(kModelNameWidth, sizeof field);
    const auto* end = std::find(field, field + width, std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

}  // namespace

// services.mainThread is dereferenced at once and must not be null. The status model and the link
// may be left empty and are then created here.
DeviceController::DeviceController(Services services)
    : mainThread_(*services.mainThread),
      statusModel_(services.statusModel ? std::move(services.statusModel) : std::make_unique<QAVPJLData>()),
      link_(services.link ? std::move(services.link) : std::make_unique<ZentrelPrinterLink>()),
      postNotification_(std::move(services.postNotification)),
      applicationId_(std::move(services.applicationId)),
      supportedModels_(std::move(services.supportedModels)) {}

DeviceController::~DeviceController() {
    // Comes first, so that tasks already posted to the main thread find their token expired and do
    // not touch the members being destroyed.
    alive_.reset();
    // A request still queued is dropped; the one running ends its exchange.
    windowRequests_.cancelPending();
    windowRequests_.waitUntilIdle();
    workers_.joinAll();
    // Taken after the queue and the workers have ended, so the link is closed with no exchange of
    // theirs under way.
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    closeDevice();
}

// The pointer is not owned. It is looked up when a report is delivered, so setting null also drops
// reports that are already queued.
void DeviceController::setDelegate(DeviceControllerDelegate* delegate) { delegate_ = delegate; }

// The second reference has no use of its own; the delegate gets the reports.
void DeviceController::setAppController(DeviceControllerDelegate* appController) { (void)appController; }

// Takes effect at the next openDevice. A link that is already open stays with the old address.
void DeviceController::setupDeviceURI(const std::string& uri, std::uint32_t connectionType) {
    (void)connectionType;
    std::lock_guard<std::mutex> guard(uriMutex_);
    if (mURIString_ != uri) {
        mURIString_ = uri;
    }
}

std::string DeviceController::getCurrentURI() const {
    std::lock_guard<std::mutex> guard(uriMutex_);
    return mURIString_;
}

std::string DeviceController::updateConfigureTabsName() const { return applicationId_ + kUpdateConfigureTabsSuffix; }

// --- one exchange -----------------------------------------------------------

bool DeviceController::openDevice() {
    link_->close();
    // Works on a copy, so uriMutex_ is not held while the link opens, and setupDeviceURI need not
    // wait for the printer.
    const std::string uri = getCurrentURI();
    if (link_->open(uri.c_str()) != 1) {
        link_->close();
        return false;
    }
    return true;
}

void DeviceController::closeDevice() { link_->close(); }

bool DeviceController::connectDevice() {
    closeDevice();
    return openDevice();
}

void DeviceController::disconnectDevice() { closeDevice(); }

// The caller must have put the wanted code into the block. A true result means only that a call
// was answered; whether the right block came back is for getReverseData to check.
bool DeviceController::read(StatusBlock& block) {
    const std::uint8_t code = block[kCodeOffset];
    bool answered = false;
    for (int call = 0; call < kReadCallsPerBlock && !answered; ++call) {
        // Put back before each call, because a failed call may have left something else in the
        // buffer.
        block[kCodeOffset] = code;
        std::int64_t gotLength = 0;
        answered = link_->read(block.data(), static_cast<std::int64_t>(block.size()), &gotLength);
    }
    return answered;
}

bool DeviceController::write(const std::uint8_t* record, std::int64_t length) {
    std::int64_t outLength = 0;
    return link_->write(record, length, &outLength);
}

// One pass: opens the link, reads the codes in order and closes the link again. The caller must
// hold the exchange. New blocks are appended to those already in the list, which lets
// linkDeviceThread gather several passes. A read that fails ends the pass, but the blocks read
// before it stay in the list. An empty code list answers kPassAnswered if the link opens.
int DeviceController::getReverseData(const BlockCodes& codes, PassBlocks& blocks) {
    if (!connectDevice()) {
        return kPassFailed;
    }
    int result = kPassAnswered;
    for (const std::uint8_t code : codes) {
        StatusBlock block{};
        block[kCodeOffset] = code;
        bool answered = read(block);
        // The first read plus 8 rereads make at most 9 reads for one code, each of up to 3 library
        // calls, so 27 calls in the worst case. A reread that gets no answer ends the loop early.
        for (int reread = 0; answered && block[kCodeOffset] != code; ++reread) {
            if (reread == kMaxWrongCodeRereads) {
                answered = false;
                break;
            }
            // Clears the other block's bytes so that none of them remain in the next answer.
            block.fill(0);
            block[kCodeOffset] = code;
            answered = read(block);
        }
        if (!answered) {
            result = kPassFailed;
            break;
        }
        // Overwritten by each block, so a pass that reads to the end answers for the filing of its
        // last block. The block goes to the model even when filing it fails.
        result = linkRecord_.file(block) ? kPassAnswered : kPassFailed;
        blocks.push_back(block);
    }
    disconnectDevice();
    return result;
}

int DeviceController::getMainUIData(std::int32_t list, PassBlocks& blocks) {
    // The traits come from blocks filed earlier. What this pass learns about the PDL menu changes
    // the list only from the next pass on.
    return getReverseData(mainWindowBlocks(list, linkRecord_.traits()), blocks);
}

// Runs one pass and lets answer take its value from the record while the exchange is still held.
// The result is empty only when the exchange was not obtained, so callers that dereference it
// directly must use Mode::Wait.
template <typename Answer>
auto DeviceController::singlePass(const BlockCodes& codes, Exchange::Mode mode, Answer answer) {
    PassBlocks blocks;
    std::optional<decltype(answer(kPassFailed, linkRecord_.record()))> answered;
    {
        Exchange exchange(exchangeLock_, mode);
        if (exchange) {
            const int result = getReverseData(codes, blocks);
            // Taken before the link is released, so no other exchange refiles it meanwhile.
            answered = answer(result, linkRecord_.record());
        }
    }
    // Outside the scope above, so the link is free for others while the blocks are parsed, which
    // on the main thread happens right here.
    handOverToModel(std::move(blocks));
    return answered;
}

// With GiveUpWhenBusy a busy link counts as a failed pass.
int DeviceController::singlePass(const BlockCodes& codes, Exchange::Mode mode) {
    return singlePass(codes, mode, [](int result, const PrintSettingInfo&) { return result; }).value_or(kPassFailed);
}

// --- hand-offs to the main thread ------------------------------------------

void DeviceController::handOverToModel(PassBlocks blocks, ModelStep then) {
    // The token is copied into the task because the controller may be gone by the time the task
    // runs; it has to be tested before any member is used.
    auto task = [this, alive = aliveToken_, blocks = std::move(blocks), then = std::move(then)] {
        if (alive.expired()) {
            return;
        }
        for (const StatusBlock& block : blocks) {
            statusModel_->parseUDPData(block.data());
        }
        // Runs after the blocks are parsed, so the step sees the model with this pass included.
        if (then) {
            then(*statusModel_);
        }
    };
    // A caller on the main thread finds the model updated on return. Tasks that workers posted
    // earlier may still be waiting at that point.
    if (mainThread_.isMainThread()) {
        task();
    } else {
        mainThread_.post(std::move(task));
    }
}

void DeviceController::performDelegateSelector(Report report) {
    // Posted even from the main thread, so the delegate is not called from inside the function
    // that reports.
    mainThread_.post([this, alive = aliveToken_, report = std::move(report)] {
        if (!alive.expired() && delegate_ != nullptr) {
            report(*delegate_);
        }
    });
}

// --- main-window refresh ----------------------------------------------------

void DeviceController::receiveMainData(std::int32_t list) {
    // Spares a worker for a tick that would be dropped anyway. An exchange may still begin between
    // this test and the worker's start, which is why the thread checks again.
    if (list == kTimerRefresh && isRunning()) {
        return;
    }
    workers_.start([this, list] { recieveMainDataThread(list); });
}

void DeviceController::recieveMainDataThread(std::int32_t list) {
    // A timer tick that meets a running exchange is dropped; a user's request waits.
    Exchange exchange(exchangeLock_, list == kTimerRefresh ? Exchange::Mode::GiveUpWhenBusy : Exchange::Mode::Wait);
    if (!exchange) {
        return;
    }
    // A trial open that only tells whether the printer can be reached; getMainUIData opens the
    // link anew. The exchange is held across both, so nothing gets in between.
    const bool answers = connectDevice();
    disconnectDevice();
    if (!answers) {
        performDelegateSelector([](DeviceControllerDelegate& d) { d.updateMainDataError(kMainTableName); });
        return;
    }
    PassBlocks blocks;
    const int result = getMainUIData(list, blocks);
    // The window's data is prepared from whatever blocks arrived, even after a failed pass, but
    // the delegate hears of it only when the pass was answered.
    handOverToModel(std::move(blocks), [this, result, list](QAVPJLData& model) {
        model.prepareMainUIData();
        if (result == kPassAnswered && delegate_ != nullptr) {
            delegate_->updateMainData(list);
        }
    });
}

// --- link check -------------------------------------------------------------

void DeviceController::linkDevice(bool isLastUsedPrinter) {
    // Set before the worker starts, because the worker clears it at the end; set afterwards, it
    // could remain true.
    isOpenLastUsedPrinter_ = isLastUsedPrinter;
    workers_.start([this, isLastUsedPrinter] { linkDeviceThread(isLastUsedPrinter); });
}

void DeviceController::linkDeviceThread(bool isLastUsedPrinter) {
    PassBlocks blocks;
    bool linked = false;
    {
        Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
        const bool opened = connectDevice();
        disconnectDevice();
        // For the last used printer the reads go ahead even when the trial open failed, which
        // gives the link further chances to open.
        if (opened || isLastUsedPrinter) {
            if (opened) {
                // The timer's list number has no case of its own in mainWindowBlocks, so this
                // reads just the general status block.
                getMainUIData(kTimerRefresh, blocks);
            }
            getReverseData({kNetworkBlock}, blocks);
            // Only this pass decides the outcome; the results of the two before it are ignored,
            // though their blocks still reach the model.
            const bool named = getReverseData({kModelNameBlock}, blocks) == kPassAnswered;
            const std::string model = named ? modelNameOf(linkRecord_.record()) : std::string();
            // The name must equal a supported one exactly, byte for byte.
            linked =
                named && std::find(supportedModels_.begin(), supportedModels_.end(), model) != supportedModels_.end();
            if (!linked) {
                disconnectDevice();
            }
        }
    }
    // Done before the report below is posted, so the delegate finds the printer's data in the
    // model.
    if (!blocks.empty()) {
        handOverToModel(std::move(blocks), [](QAVPJLData& model) { model.prepareMainUIData(); });
    }
    // Cleared before the report, so the delegate sees the check as ended.
    isOpenLastUsedPrinter_ = false;
    if (linked) {
        performDelegateSelector([](DeviceControllerDelegate& d) { d.linkDeviceSuccessed(); });
    } else {
        performDelegateSelector([](DeviceControllerDelegate& d) { d.linkDeviceFailed(); });
    }
}

// --- job log ----------------------------------------------------------------

void DeviceController::receiveJobLog() {
    workers_.start([this] { recieveJobLogThread(); });
}

void DeviceController::recieveJobLogThread() {
    PassBlocks blocks;
    {
        Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
        // The job-log blocks always make the pass answer -1; the table is rebuilt anyway.
        getReverseData(jobLogBlocks(), blocks);
    }
    handOverToModel(std::move(blocks), [this](QAVPJLData& model) {
        model.prepareJobLogUIData();
        if (delegate_ != nullptr) {
            delegate_->updateJobLog();
        }
    });
}

// --- settings reads ---------------------------------------------------------

void DeviceController::receiveDataFor(TabId tab) {
    singlePass(settingsTabBlocks(tab), Exchange::Mode::Wait);
    // Posted after the tab's blocks are in the model, whether or not the read
    // succeeded; the notification carries the tab's number as text.
    handOverToModel({}, [this, name = updateConfigureTabsName(), tabId = record::tabIdentifier(tab)](QAVPJLData&) {
        if (postNotification_) {
            postNotification_(name, tabId);
        }
    });
}

// --- single reads -----------------------------------------------------------

bool DeviceController::getAccessCode() {
    // Tells only whether the read went through. The code itself is left in the record and in the
    // model.
    return singlePass(BlockCodes(std::begin(kAccessCodeBlocks), std::end(kAccessCodeBlocks)), Exchange::Mode::Wait) ==
           kPassAnswered;
}

bool DeviceController::getAccessCodeShowing(const std::uint8_t (&admin)[8]) {
    // Compares all 8 bytes, including those after a terminating zero, so admin must be padded the
    // way the printer pads its field. The comparison runs before singlePass returns, so capturing
    // admin by reference is enough.
    return *singlePass(BlockCodes(std::begin(kAccessCodeBlocks), std::end(kAccessCodeBlocks)), Exchange::Mode::Wait,
                       [&admin](int result, const PrintSettingInfo& record) {
                           return result == kPassAnswered &&
                                  std::memcmp(record.prnNet2.AdminAccessCode, admin, sizeof admin) == 0;
                       });
}

// Leaves the pass's result aside: after a failed read the answer is the value the record already
// held, and the caller cannot tell the two apart. MachineType works the same way.
int DeviceController::checkPCLMenu() {
    return *singlePass({kGeneralStatusBlock}, Exchange::Mode::Wait,
                       [](int, const PrintSettingInfo& record) { return int{record.NormalUse.PDLMenu}; });
}

int DeviceController::MachineType() {
    return *singlePass({kMachineTypeBlock}, Exchange::Mode::Wait,
                       [](int, const PrintSettingInfo& record) { return int{record.prnNet26.MachineType}; });
}

std::optional<std::string> DeviceController::getModelName() {
    // The star removes only singlePass's own optional; the inner one, empty after a failed read,
    // goes to the caller.
    return *singlePass({kModelNameBlock}, Exchange::Mode::Wait,
                       [](int result, const PrintSettingInfo& record) -> std::optional<std::string> {
                           if (result != kPassAnswered) {
                               return std::nullopt;
                           }
                           return modelNameOf(record);
                       });
}

int DeviceController::getNet57() { return singlePass({kRemoteStateBlock}, Exchange::Mode::Wait); }

int DeviceController::checkProxyFuncState(int function) { return readRemoteField(function, RemoteField::State); }

int DeviceController::checkProxCommandResult(int command) { return readRemoteField(command, RemoteField::Result); }

// Reads the remote state block anew on each call and picks one field by command: 10, 11 and 12
// each have a state and a result. Any other command gives 255, but only after the read has been
// made.
int DeviceController::readRemoteField(int command, RemoteField field) {
    return *singlePass({kRemoteStateBlock}, Exchange::Mode::Wait,
                       [command, field](int result, const PrintSettingInfo& record) {
                           const auto& remote = record.prnNet57;
                           const bool state = field == RemoteField::State;
                           if (result != kPassAnswered) {
                               return kNoProxyAnswer;
                           }
                           switch (command) {
                           case kRemoteReference:
                               return state ? int{remote.ReferenceFunctionState} : int{remote.RefrenceResult};
                           case kRemoteRegistration:
                               return state ? int{remote.RegistrationFunctionState} : int{remote.RegistrationResult};
                           case kRemoteCommunicationTest:
                               return state ? int{remote.CommunicationFunctionState} : int{remote.CommunicationResult};
                           default: return kNoProxyAnswer;
                           }
                       });
}

// Callers get no answer; the effect is the three blocks handed to the model.
void DeviceController::checkProxyButtonState() {
    singlePass(BlockCodes(std::begin(kProxyButtonBlocks), std::end(kProxyButtonBlocks)), Exchange::Mode::Wait);
}

bool DeviceController::getPINCode() {
    // Does not wait for the link: during another exchange it returns false at once, the same
    // answer as a failed read.
    return singlePass({kPINCodeBlock}, Exchange::Mode::GiveUpWhenBusy) == kPassAnswered;
}

int DeviceController::isWiFiConnected() {
    return *singlePass({kWifiStatusBlock}, Exchange::Mode::Wait, [](int result, const PrintSettingInfo& record) {
        // Three outcomes: -1 when the read failed, 1 for status 2 or 7, and 0 for any other
        // status.
        if (result != kPassAnswered) {
            return -1;
        }
        const std::uint8_t status = record.prnNet40.WifiStatus;
        return status == kWifiConnected || status == kWifiConnectedToo ? 1 : 0;
    });
}

// --- the main window's requests off the main thread -------------------------

template <typename Result>
void DeviceController::readForWindow(std::function<Result()> read, std::function<void(Result)> answer) {
    // The read may wait long for the exchange, so it runs on the request queue and the main thread
    // stays free.
    windowRequests_.async([this, read = std::move(read), answer = std::move(answer)] {
        Result result = read();
        // Posted after the read's blocks were handed to the model, so the answer finds them there.
        mainThread_.post([alive = aliveToken_, answer, result] {
            // The answer is dropped when the controller has gone in the meantime or when the
            // caller passed an empty function.
            if (!alive.expired() && answer) {
                answer(result);
            }
        });
    });
}

void DeviceController::receivePCLMenu(std::function<void(int)> answer) {
    readForWindow<int>([this] { return checkPCLMenu(); }, std::move(answer));
}

void DeviceController::receiveAccessCode(std::function<void(bool)> answer) {
    readForWindow<bool>([this] { return getAccessCode(); }, std::move(answer));
}

void DeviceController::postCommand(int command) {
    // The outcome of the write is not reported to anyone.
    windowRequests_.async([this, command] { sendCommand(command); });
}

// --- writes -----------------------------------------------------------------

bool DeviceController::writeRecord(const std::vector<std::uint8_t>& record, std::int64_t length) {
    // The record is not written when the link does not open. The close that follows is needed
    // after a successful open, whether or not the write went through.
    const bool written = connectDevice() && write(record.data(), length);
    disconnectDevice();
    return written;
}

// Holds the exchange from building to writing, so a command waits for a running read and does not
// cut into it.
bool DeviceController::sendCommand(int command) {
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    std::vector<std::uint8_t> record;
    std::int64_t length = 0;
    if (const BufferBuilder build = commandBuilder(command)) {
        length = buildRecord(record, kCommandBufferSize, kCommandBuilds, build);
    } else {
        // 9 and numbers without a builder write an empty record.
        record.assign(kCommandBufferSize, 0);
    }
    const bool written = writeRecord(record, length);
    writeDebugLog("Send command:\n %.*s\n", static_cast<int>(length), reinterpret_cast<const char*>(record.data()));
    return written;
}

void DeviceController::sendDataOf(TabId tab) { sendDataOf(tab, printSettingInfo_); }

bool DeviceController::sendDataOf(TabId tab, const PrintSettingInfo& edited) {
    const RecordBuilder builder = tabBuilder(tab);
    if (builder == nullptr) {
        return false;
    }
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    const PrintSettingInfo info = edited;
    std::vector<std::uint8_t> record;
    const std::int64_t length =
        buildRecord(record, kSettingsBufferSize, kSettingsBuilds,
                    [builder, &info](std::uint8_t* dst, std::int64_t size) { return builder(dst, size, info); });
    if (length <= 0) {
        internalError("a settings record came out empty");
    }
    const std::string logged =
        maskedRecordForLog({reinterpret_cast<const char*>(record.data()), static_cast<std::size_t>(length)});
    writeDebugLog("Going to set command:\n%.*s\n", static_cast<int>(logged.size()), logged.data());
    return writeRecord(record, length);
}

void DeviceController::sendProxyConfirm(int command) {
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    std::vector<std::uint8_t> record;
    const std::int64_t length =
        buildRecord(record, kConfirmBufferSize, kConfirmBuilds, [command](std::uint8_t* dst, std::int64_t size) {
            return builders::buffer::BuildRemoteConfirm(dst, size, command);
        });
    // Tested before the link is opened. With one build only, a longer record would not be complete
    // in the 32 bytes.
    if (length < 1 || length > static_cast<std::int64_t>(kConfirmBufferSize)) {
        internalError("a remote confirmation record does not fit its buffer");
    }
    writeRecord(record, length);
}

bool DeviceController::WPSConnect() { return WPSConnect(printSettingInfo_); }

// Sends the edited settings like sendDataOf, but from a smaller starting buffer and without
// logging the record.
bool DeviceController::WPSConnect(const PrintSettingInfo& edited) {
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    const PrintSettingInfo info = edited;
    std::vector<std::uint8_t> record;
    const std::int64_t length = buildRecord(
        record, kWPSBufferSize, kSettingsBuilds,
        [&info](std::uint8_t* dst, std::int64_t size) { return builders::buffer::BuildSetWPS(dst, size, info); });
    // No close is needed on this path, since openDevice closes the link itself when it fails.
    if (!connectDevice()) {
        return false;
    }
    const bool written = write(record.data(), length);
    disconnectDevice();
    return written;
}

// --- the rest ---------------------------------------------------------------

PrintSettingInfo* DeviceController::fresshPrintSettingData() {
    // Each call replaces the edits made through the pointer returned earlier, which stays valid as
    // long as the controller. sendDataOf and WPSConnect without a record argument send this copy,
    // so fetch it, edit it, then send. Call it on the main thread, where the model is filled.
    printSettingInfo_ = statusModel_->printerData();
    return &printSettingInfo_;
}

// A snapshot: the exchange may end or another begin right after it returns, so it can guide a
// decision but not replace the lock.
bool DeviceController::isRunning() { return exchangeLock_.isBusy(); }

bool DeviceController::isPrinterOnline(const std::optional<std::string>& uri) {
    if (!uri) {
        return false;
    }
    Exchange exchange(exchangeLock_, Exchange::Mode::Wait);
    // Opens the given address directly, because openDevice would use the stored one. The link is
    // left closed, and the stored address is untouched for the next pass.
    link_->close();
    const bool opened = link_->open(uri->c_str()) == 1;
    link_->close();
    return opened;
}

}  // namespace lumetor::link
