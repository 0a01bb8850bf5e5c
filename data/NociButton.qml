import QtQuick

// A button of the pages' bottom bar. The page sends its command on `activated`: a click, the
// "+" or Select key while it has the keyboard focus (Tab / Shift+Tab), or a screen reader's
// press. Enter, Space, Escape, F1 and F5 are left to the program's menu.
Rectangle {
    id: b
    property string label
    property bool primary: false
    signal activated()

    width: Math.max(160, caption.implicitWidth + 48)
    height: 50
    radius: 10
    color: primary ? (area.pressed ? "#24587f" : area.containsMouse ? "#3a80b4" : "#2f6f9f")
                   : (area.pressed ? "#c9dbeb" : area.containsMouse ? "#e6f0f9" : "#ffffff")
    border.color: primary ? "#24587f" : area.containsMouse || area.pressed ? "#2f6f9f" : "#a3b3c3"
    border.width: !primary && area.containsMouse ? 2 : 1

    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Plus || event.key === Qt.Key_Select) {
            event.accepted = true
            b.activated()
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: b.activated()

    FocusRing { radius: b.radius + 4 }
    Text {
        id: caption
        anchors.centerIn: parent
        anchors.verticalCenterOffset: area.pressed ? 2 : 0
        text: b.label
        font.pixelSize: 18
        font.bold: true
        color: b.primary ? "#ffffff" : "#1d2733"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: b.activated()
    }
}
