#pragma once

#include "framework/message_map.h"
#include "framework/widgets/dialog.h"

#include <memory>

class QLineEdit;
class QPushButton;

// Offers the upgrade the version check found. Yes hands the work to the
// background worker, which then reports into the status line and finally
// closes the dialog; No becomes Cancel, and it, Escape and the close box
// end the dialog at any time, which stops the upgrade unless its installer
// already runs.
class CUpgradeDlg : public CDialog {
public:
    // `toBackground` takes msg::StartUpgrade to the background worker.
    explicit CUpgradeDlg(Mailbox toBackground);

    // Yes, by its button or by Enter.
    void OnOK() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    void WindowProc(Message message) override;

private:
    void OnYes();
    void OnUpgradeStatus(std::unique_ptr<StringPayload> text, bool final);
    void OnUpgradeDone();

    QLineEdit* m_status = nullptr;
    QPushButton* m_noButton = nullptr;
    QPushButton* m_yesButton = nullptr;

    Mailbox m_toBackground;
    MessageMap<CUpgradeDlg> m_messages;
};
