import QtQuick
import QtQuick.Controls
import Quillane

// A page that answers with its argument plus one.
AppPage {
    id: page
    objectName: "resultPage"
    function answer() { page.closeWith(page.argument + 1) }
}
