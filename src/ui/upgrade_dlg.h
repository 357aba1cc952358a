#pragma once

#include "framework/message_map.h"
#include "framework/widgets/dialog.h"

#include <memory>

class QLineEdit;
class QPushButton;

// Offers the upgrade the version check found. Yes hands the work to the
// background worker, which then reports into the status line and finally
// closes the dialog; until it reports a failure the dialog cannot be closed.
class CUpgradeDlg : public CDialog {
public:
    // `toBackground` takes msg::StartUpgrade to the background worker.
    explicit CUpgradeDlg(Mailbox toBackground);

    // Yes, by its button or by Enter.
    void OnOK() override;
    // No, the close box and Escape; refused while No is disabled.
    void OnCancel() override;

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
