// The minimal Qt Widgets program the whole-program figures stand beside:
// one dialog holding one list, laid out where the program's main window
// has its lists, so the same pixels are watched in both.
//
//   minimal_list WIDTHxHEIGHT ROWS [MORE_ROWS]
//
// ROWS and MORE_ROWS are UTF-8 text files, one row a line. MORE_ROWS is
// read at start, as the program reads its archive at start; a press on a
// row then shows those rows instead, as the program's Archive tab shows
// the archive.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <cstdio>

namespace {

QStringList ReadRows(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.pop_back();
    return rows;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList size = argc > 2 ? QString::fromLatin1(argv[1]).split(u'x') : QStringList{};
    if (size.size() != 2) {
        std::fputs("usage: minimal_list WIDTHxHEIGHT ROWS [MORE_ROWS]\n", stderr);
        return 2;
    }

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal list"));
    auto* layout = new QVBoxLayout(&dialog);
    // The program's lists keep these margins inside its client area.
    layout->setContentsMargins(11, 29, 10, 18);
    auto* list = new QListWidget(&dialog);
    // Rows of one height, as the program's lists have them.
    list->setUniformItemSizes(true);
    layout->addWidget(list);
    list->addItems(ReadRows(argv[2]));

    const QStringList moreRows = argc > 3 ? ReadRows(argv[3]) : QStringList{};
    if (!moreRows.isEmpty()) {
        QObject::connect(list, &QListWidget::itemPressed, list, [list, &moreRows] {
            list->clear();
            list->addItems(moreRows);
        });
    }

    dialog.resize(size[0].toInt(), size[1].toInt());
    dialog.show();
    return app.exec();
}
