#pragma once
// The IPv6 and network tabs' pages (ui/IPv6Page.ui, ui/Network1Page.ui,
// ui/Network2Page.ui, ui/Network3Page.ui) bound to their logic: pop-ups by
// their "activated" signal, check boxes by "clicked", so that only the
// user's choices reach the tabs; text edits reach the frame through the
// window's own binding.

#include <QWidget>

#include <memory>

#include "IPv6Tab.h"
#include "Network1Tab.h"
#include "Network2Tab.h"
#include "Network3Tab.h"
#include "NetworkQtControls.h"

namespace Ui {
class IPv6Page;
class Network1Page;
class Network2Page;
class Network3Page;
}  // namespace Ui

namespace lumetor::settings {

class SettingsFrame;

class IPv6Page final : public QWidget {
    Q_OBJECT
public:
    IPv6Page(SettingsFrame& frame, QWidget* parent);
    ~IPv6Page() override;
    IPv6Tab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::IPv6Page> ui_;
    ControlStore controls_;
    std::unique_ptr<IPv6Tab> tab_;
};

class Network1Page final : public QWidget {
    Q_OBJECT
public:
    Network1Page(SettingsFrame& frame, QWidget* parent);
    ~Network1Page() override;
    Network1Tab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::Network1Page> ui_;
    ControlStore controls_;
    std::unique_ptr<Network1Tab> tab_;
};

class Network2Page final : public QWidget {
    Q_OBJECT
public:
    Network2Page(SettingsFrame& frame, QWidget* parent);
    ~Network2Page() override;
    Network2Tab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::Network2Page> ui_;
    ControlStore controls_;
    std::unique_ptr<Network2Tab> tab_;
};

class Network3Page final : public QWidget {
    Q_OBJECT
public:
    Network3Page(SettingsFrame& frame, QWidget* parent);
    ~Network3Page() override;
    Network3Tab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::Network3Page> ui_;
    ControlStore controls_;
    std::unique_ptr<Network3Tab> tab_;
};

}  // namespace lumetor::settings
