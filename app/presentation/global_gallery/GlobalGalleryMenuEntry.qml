import QtQuick

// One row of the gallery menu sheet: a vector icon (asset path), its title in the user's language,
// and what it does (the handler of tap, written onTap).
QtObject {
    property string icon
    property string label
    signal tap()
}
