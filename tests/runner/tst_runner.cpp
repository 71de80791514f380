// Starts the real program on the test's display, finds its window through X11, checks that it was
// shown and focused, asks it to close the way a window manager does, and expects a clean exit.
#include <QProcess>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
// Qt makes and drops helper windows while the program starts; a window that vanishes between two
// requests must not end this test (Xlib's default handler exits on any error).
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Window findWindowNamed(Display* display, Window parent, const QByteArray& name) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* windowName = nullptr;
        if (XFetchName(display, children[i], &windowName) && windowName) {
            XWindowAttributes attributes;
            // Qt keeps a 1x1 helper window of the same name; the main window is the viewable one.
            if (name == windowName && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && attributes.width > 1)
                found = children[i];
            XFree(windowName);
        }
        if (!found)
            found = findWindowNamed(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool hasFocus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus && focus != PointerRoot) {
        if (focus == window)
            return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}
} // namespace

class TestRunner : public QObject {
    Q_OBJECT
private slots:
    void closingTheWindowEndsTheProcess() {
        Display* display = XOpenDisplay(nullptr);
        QVERIFY2(display, "no X display");
        XSetErrorHandler(&ignoreXErrors);
        QTemporaryDir home;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(QUILLANE_BINARY), {});
        QVERIFY(app.waitForStarted());

        Window window = 0;
        QTRY_VERIFY_WITH_TIMEOUT((window = findWindowNamed(display, DefaultRootWindow(display), "Quillane")) &&
                                     isViewable(display, window),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(hasFocus(display, window), 5000);

        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);

        QVERIFY(app.waitForFinished(15000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        XCloseDisplay(display);
    }
};

QTEST_GUILESS_MAIN(TestRunner)
#include "tst_runner.moc"
