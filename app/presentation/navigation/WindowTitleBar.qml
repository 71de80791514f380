pragma Singleton
import QtQuick

// Where the window's title bar ends, as the navigator draws it: what opens over the pages in the
// window's overlay and should leave the bar in sight (the full-window preview of a version) starts
// below it. 0 while a page covers the bar, or where no navigator draws one.
QtObject {
    property real bottom: 0
}
