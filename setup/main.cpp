// KVSetup: the setup program. Its sequence lives in the kv_setup library; this file starts it.
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}
