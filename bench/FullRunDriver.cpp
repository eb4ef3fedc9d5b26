// One whole run of the program as a user makes it, for measuring its peak memory: splash, main
// window, "Létrehoz", the completion box answered, and the end of the program. The server is the
// private one named by TAVRIK_TEST_SERVER; the windows show on whatever Qt platform is chosen.
#include "Application.h"
#include "MessageBoxWatcher.h"
#include "TestServer.h"
#include "Unit1ceate.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

int main(int argc, char** argv)
{
    Application application(argc, argv);
    TForm1 Form1(testing_support::TestServer::shared().settings());
    if (application.isTerminated())
        return 1;
    Form1.show();

    testing_support::MessageBoxWatcher boxes;
    QTimer::singleShot(0, &Form1, [&Form1] {
        QTest::mouseClick(Form1.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    const int status = application.exec();
    return status == 0 && boxes.seen.size() == 1 ? 0 : 1;
}
