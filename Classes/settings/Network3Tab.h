#pragma once
// The network 3 tab (tab "7"): the two e-mail alert destinations, each a
// display name, an e-mail address and six event boxes. The event byte's
// other two bits (low paper, offline) keep the printer's values.

#include "FieldTable.h"
#include "NetworkControls.h"
#include "SettingsTab.h"

namespace lumetor::settings {

struct AlertControls {
    TextFieldControl& displayName;
    TextFieldControl& email;
    CheckBoxControl& paperJam;
    CheckBoxControl& cartridgeEmpty;
    CheckBoxControl& serviceRequired;
    CheckBoxControl& cartridgeNearEmpty;
    CheckBoxControl& noPaper;
    CheckBoxControl& coverOpen;
};

struct Network3Controls {
    AlertControls alert1;
    AlertControls alert2;
};

class Network3Tab final : public SettingsTab {
public:
    explicit Network3Tab(Network3Controls controls);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    // Each address empty or valid; both are examined, and the focus goes to
    // the last one that fails.
    CheckResult check() override;

private:
    Network3Controls controls_;
    FieldTable fields_;
};

}  // namespace lumetor::settings
