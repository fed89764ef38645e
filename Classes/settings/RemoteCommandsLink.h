#pragma once
// The printer side of the remote-service commands (reference 10,
// registration 11, communication test 12). Worker thread.

namespace lumetor::settings {

class RemoteCommandsLink {
public:
    virtual ~RemoteCommandsLink() = default;
    // 0 when the printer can run the command now; 255 when the read failed.
    virtual int checkProxyFuncState(int command) = 0;
    // Writes the command's record; false when the write failed.
    virtual bool sendCommand(int command) = 0;
    // 2 success, 1 failure; anything else (255 for a failed read): no result yet.
    virtual int checkProxCommandResult(int command) = 0;
    // Writes "REMOTECONFIRM" for the command.
    virtual void sendProxyConfirm(int command) = 0;
};

}  // namespace lumetor::settings
