#include "Application.h"
#include "Unit1ceate.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    TForm1 Form1;
    if (application.isTerminated())
        return 0;
    Form1.show();
    return application.exec();
}
