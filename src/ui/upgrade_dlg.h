#pragma once

#include "framework/message_map.h"
#include "framework/widgets/dialog.h"

#include <functional>

class QLineEdit;
class QPushButton;

// Offers the upgrade the version check found. Yes hands the work to the
// background worker, which then reports into the status line and finally
// closes the dialog; until it reports a failure the dialog cannot be closed.
class CUpgradeDlg : public CDialog {
public:
    // `toBackground` takes WM_START_UPGRADE to the background worker.
    explicit CUpgradeDlg(std::function<void(Message)> toBackground);

    // Yes, by its button or by Enter.
    void OnOK() override;
    // No, the close box and Escape; refused while No is disabled.
    void OnCancel() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    void WindowProc(Message message) override;

private:
    void OnYes();
    void OnUpgradeStatus(Message message);
    void OnUpgradeDone(Message message);

    QLineEdit* m_status = nullptr;
    QPushButton* m_BtnNo = nullptr;
    QPushButton* m_BtnYes = nullptr;

    std::function<void(Message)> m_toBackground;
    MessageMap<CUpgradeDlg> m_messages;
};
