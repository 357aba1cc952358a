#include "ui/about_dlg.h"

#include "builtin_settings.h"
#include "dialog_templates.h"
#include "framework/shell_open.h"
#include "string_table.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

CAboutDlg::CAboutDlg() : CDialog(AboutDialogTemplate())
{
}

void CAboutDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        return;
    m_link.SubclassWindow(*GetDlgItem<QLabel>(IDC_MAKER_LINK));
}

bool CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strDonateURL = LoadString(IDS_DONATE_URL);
    m_link.SetURL(builtin::kMakerLink);
    // A picture has no text of its own to be announced by.
    GetDlgItem(IDC_PROGRAM_ICON)->setAccessibleName(QStringLiteral("TidewickReporter"));
    QObject::connect(GetDlgItem<QPushButton>(IDC_DONATE), &QPushButton::clicked, Window(), [this] { OnDonate(); });
    return true;
}

// Whether the page opened is not looked at: the dialog stays as it is.
void CAboutDlg::OnDonate()
{
    ShellOpen(m_strDonateURL);
}
