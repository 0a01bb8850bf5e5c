import QtQuick

// The ring drawn around the control that has the keyboard focus.
Rectangle {
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -5
    visible: parent.activeFocus
    color: "transparent"
    border.color: "#e07000"
    border.width: 3
}
