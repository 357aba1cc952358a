/*
 * Runs the dialog's side of an upgrade as an exchange of messages with the background worker. Yes
 * locks both buttons and posts msg::StartUpgrade with this window's handle, which tells the worker
 * where to send its answers. These come back through WindowProc and the message map: status texts
 * fill the line, a final one unlocks No, and UpgradeDone ends the dialog.
 */
#include "ui/upgrade_dlg.h"

#include "common/messages.h"
#include "dialog_templates.h"
#include "framework/post.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

CUpgradeDlg::CUpgradeDlg(Mailbox toBackground)
    : CDialog(UpgradeDialogTemplate()), m_toBackground(std::move(toBackground))
{
    m_messages.On<msg::UpgradeStatus>(&CUpgradeDlg::OnUpgradeStatus);
    m_messages.On<msg::UpgradeDone>(&CUpgradeDlg::OnUpgradeDone);
}

void CUpgradeDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        return;
    m_status = GetDlgItem<QLineEdit>(IDC_UPGRADE_STATUS);
    m_noButton = GetDlgItem<QPushButton>(IDCANCEL);
    m_yesButton = GetDlgItem<QPushButton>(IDOK);
}

void CUpgradeDlg::WindowProc(Message message)
{
    if (!m_messages.Dispatch(*this, message))
        CDialog::WindowProc(std::move(message));
}

void CUpgradeDlg::OnOK()
{
    OnYes();
}

void CUpgradeDlg::OnYes()
{
    // Yes is never enabled again, so a repeated call cannot post a second StartUpgrade.
    if (!m_yesButton->isEnabled())
        return;
    m_yesButton->setEnabled(false);
    m_noButton->setEnabled(false);
    // The disabled buttons show before the worker's first text can arrive.
    Window()->repaint();
    Window()->setFocus();
    Post<msg::StartUpgrade>(m_toBackground, GetSafeHwnd());
}

void CUpgradeDlg::OnCancel()
{
    // The pointer is null until DoDataExchange has run; a cancel before that goes through.
    if (m_noButton && !m_noButton->isEnabled())
        return;
    CDialog::OnCancel();
}

void CUpgradeDlg::OnUpgradeStatus(std::unique_ptr<StringPayload> text, bool final)
{
    m_status->setText(QString::fromStdString(text->text));
    if (final) {
        m_noButton->setEnabled(true);
        m_noButton->setFocus();
    }
}

// The upgrade is under way: the dialog ends even though No is disabled.
void CUpgradeDlg::OnUpgradeDone()
{
    CDialog::OnCancel();
}
