// Prints the text the X clipboard holds, so that a script can read what a
// program copied out of one of its fields. Prints nothing when the
// clipboard holds no text.

#include <QClipboard>
#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv)
{
    // The owner of the clipboard is another program on this display.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    std::cout << QGuiApplication::clipboard()->text().toStdString() << std::flush;
    return 0;
}
