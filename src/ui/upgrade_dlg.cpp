#include "ui/upgrade_dlg.h"

#include "common/messages.h"
#include "dialog_templates.h"
#include "framework/post.h"

#include <QCoreApplication>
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
    if (!m_yesButton->isEnabled())
        return;
    m_yesButton->setEnabled(false);
    // From here on the other button stops the upgrade: the worker ends it
    // when it finds the dialog gone.
    m_noButton->setText(QCoreApplication::translate("CUpgradeDlg", "Cancel"));
    m_noButton->setFocus();
    // The changed buttons show before the worker's first text can arrive.
    Window()->repaint();
    Post<msg::StartUpgrade>(m_toBackground, GetSafeHwnd());
}

void CUpgradeDlg::OnUpgradeStatus(std::unique_ptr<StringPayload> text, bool final)
{
    m_status->setText(QString::fromStdString(text->text));
    if (final)
        m_noButton->setFocus();
}

// The installer runs: the dialog ends.
void CUpgradeDlg::OnUpgradeDone()
{
    CDialog::OnCancel();
}
