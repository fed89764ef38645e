#include "RemotePage.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "OutcomeSheet.h"
#include "SettingsFrame.h"
#include "Sheet.h"
#include "Translations.h"
#include "ui_RemotePage.h"

namespace lumetor::settings {

namespace {

// The executing sheet: a 400 by 80 content area with its text at 20, 30.
constexpr QSize kExecutingSize{400, 80};
constexpr QRect kExecutingText{20, 30, 360, 20};

}  // namespace

RemotePage::RemotePage(SettingsFrame& frame, FrameView& view, RemoteCommandsLink* remote,
                       platform::MainThreadExecutor& mainThread, QWidget* parent)
    : QWidget(parent), view_(view), ui_(std::make_unique<Ui::RemotePage>()) {
    ui_->setupUi(this);
    const auto text = [this](QLineEdit* edit) -> TextFieldControl& { return adapters_.text(edit); };
    const auto plain = [this](QWidget* widget) -> WidgetControl& { return adapters_.widget(widget); };
    auto& u = *ui_;
    RemoteControls controls{adapters_.make<CheckBoxField>(u.proxySwitchButton),
                            text(u.proxyServerURL),
                            text(u.proxyServerPort),
                            text(u.proxyUserName),
                            text(u.proxyPassword),
                            text(u.proxyRequestNo),
                            text(u.quorixLocation),
                            plain(u.proxyReference),
                            plain(u.proxyRegistration),
                            plain(u.proxyCommTest)};
    tab_ = std::make_unique<RemoteTab>(controls, frame);
    connect(u.proxySwitchButton, &QCheckBox::clicked, this, [this] { tab_->setProxyState(); });

    executing_ = new ui::OutcomeSheet(this);
    executing_->setObjectName(QStringLiteral("proxyExecuteWindow"));
    executing_->setFixedSize(kExecutingSize);
    auto* executingText = new QLabel(executing_);
    executingText->setObjectName(QStringLiteral("excuteWindowTextField"));
    executingText->setGeometry(kExecutingText);
    executingText->setText(platform::localizedString(QString::fromLatin1(kRemoteExecutingKey)));
    executing_->setAccessibleName(executingText->text());

    if (remote == nullptr) return;
    commands_ =
        std::make_unique<RemoteCommands>(static_cast<RemoteCommandsView&>(*this),
                                         RemoteCommands::Services{remote, &worker_, &timers_, &mainThread,
                                                                  [&frame](bool on) { frame.setIsThereAlertSheet(on); },
                                                                  [&frame] { frame.updateTab(TabId::Remote); }});
    frame.addTeardownStep([this] { commands_->stop(); });
    const auto onCommand = [this](QPushButton* button, int command) {
        connect(button, &QPushButton::clicked, this, [this, command] { commands_->send(command); });
    };
    onCommand(u.proxyReference, kRemoteReference);
    onCommand(u.proxyRegistration, kRemoteRegistration);
    onCommand(u.proxyCommTest, kRemoteCommunicationTest);
}

// Defined here because unique_ptr needs the complete Ui::RemotePage to delete it.
RemotePage::~RemotePage() = default;

void RemotePage::showExecuting() { ui::Sheet::begin(executing_, window(), window(), {}); }

void RemotePage::endExecuting() { ui::Sheet::end(executing_); }

void RemotePage::showAlert(const std::string& key, std::function<void()> done) {
    view_.showAlert(key, std::move(done));
}

}  // namespace lumetor::settings
