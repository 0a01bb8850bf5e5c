import QtQuick

Item {
    id: root
    width: 1000
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    readonly property color accent: "#2f6f9f"

    Rectangle { anchors.fill: parent; color: "#f6f4ef" }

    Rectangle {
        width: parent.width; height: 70
        color: "#1f3b57"
        Text {
            x: 40; anchors.verticalCenter: parent.verticalCenter
            text: "Aide : mode d'emploi du modèle"
            font.pixelSize: 28; font.bold: true; color: "#ffffff"
        }
    }

    Column {
        x: 40; y: 84; width: 920
        spacing: 8
        Text {
            text: "Ce que montre le modèle"
            font.pixelSize: 21; font.bold: true; color: "#2a4d6e"
        }
        Text {
            width: parent.width
            font.pixelSize: 17
            lineHeight: 1.2
            wrapMode: Text.WordWrap
            color: "#1d2733"
            textFormat: Text.PlainText
            text: "Une thermode chauffe la peau de la paume de la main. Une microélectrode, placée dans "
                + "le nerf médian au poignet, enregistre les messages d'une seule fibre nerveuse de cette "
                + "peau\u00a0: une fibre nociceptive, qui signale une chaleur dangereuse, ou une fibre "
                + "somesthésique, qui signale une chaleur agréable. Ces messages sont des potentiels "
                + "d'action\u00a0: ils partent de la peau chauffée et remontent le nerf vers la moelle "
                + "épinière. Plus la fibre est stimulée, plus ils sont nombreux et rapprochés."
        }
    }

    Column {
        id: steps
        x: 40; y: 256; width: 530
        spacing: 7
        Text {
            text: "Pas à pas"
            font.pixelSize: 21; font.bold: true; color: "#2a4d6e"
        }
        Repeater {
            model: [
                "Choisissez la fibre\u00a0: «\u00a0fibre\u00a0nociceptive\u00a0» ou «\u00a0fibre\u00a0somesthésique\u00a0».",
                "Démarrez l'enregistrement\u00a0: «\u00a0Démarrer\u00a0».",
                "Chauffez la peau\u00a0: réglez la puissance avec le curseur ou les boutons − et +.",
                "Lisez les trois écrans\u00a0: température de la peau, puissance de chauffage, "
                    + "potentiels d'action.",
                "Faites une pause pour observer\u00a0: «\u00a0Pause / Reprendre\u00a0».",
                "Changez l'échelle temporelle\u00a0: Étroite, Normale, Large ou Très large.",
                "Arrêtez l'enregistrement\u00a0: «\u00a0Arrêter\u00a0»."
            ]
            Item {
                width: steps.width
                height: Math.max(30, line.height)
                Rectangle {
                    width: 28; height: 28; radius: 14
                    color: root.accent
                    Text {
                        anchors.centerIn: parent
                        text: String(index + 1)
                        font.pixelSize: 16; font.bold: true; color: "#ffffff"
                    }
                }
                Text {
                    id: line
                    x: 40; y: 2; width: parent.width - 40
                    font.pixelSize: 17
                    lineHeight: 1.2
                    wrapMode: Text.WordWrap
                    color: "#1d2733"
                    textFormat: Text.PlainText
                    text: modelData
                }
            }
        }
    }

    Column {
        id: keys
        x: 610; y: 256; width: 350
        spacing: 8
        Text {
            text: "Les touches du clavier"
            font.pixelSize: 21; font.bold: true; color: "#2a4d6e"
        }
        Repeater {
            model: [
                { key: "Entrée", action: "démarrer" },
                { key: "Espace", action: "pause / reprendre" },
                { key: "Échap", action: "arrêter" },
                { key: "F1", action: "aide" },
                { key: "F5", action: "rafraîchir les écrans" }
            ]
            // a key cap, then what the key does
            Item {
                width: keys.width
                height: 38
                Rectangle {
                    id: cap
                    width: 92; height: 34
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 6
                    color: "#ffffff"
                    border.color: "#8494a5"; border.width: 1
                    Rectangle {
                        x: 0; y: parent.height - 4; width: parent.width; height: 4; radius: 2
                        color: "#c3ccd6"
                    }
                    Text {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -1
                        text: modelData.key
                        font.pixelSize: 16; font.bold: true; color: "#1d2733"
                    }
                }
                Text {
                    anchors.left: cap.right; anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.action
                    font.pixelSize: 17; color: "#1d2733"
                }
            }
        }
        Item { width: 1; height: 14 }
        Text {
            text: "La couleur des écrans"
            font.pixelSize: 21; font.bold: true; color: "#2a4d6e"
        }
        Text {
            width: parent.width
            font.pixelSize: 17
            lineHeight: 1.2
            wrapMode: Text.WordWrap
            color: "#1d2733"
            textFormat: Text.PlainText
            text: "Dans le menu «\u00a0Ecran\u00a0», choisissez «\u00a0Couleur de l'écran\u00a0»\u00a0: blanc ou noir."
        }
    }

    Rectangle {
        x: 40; y: 644; width: 920; height: 1
        color: "#cfc9bd"
    }
    Rectangle {
        objectName: "btnRetour"
        x: 960 - width; y: 658
        width: Math.max(160, caption.implicitWidth + 48)
        height: 50
        radius: 10
        color: area.pressed ? "#24587f" : area.containsMouse ? "#3a80b4" : "#2f6f9f"
        border.color: "#24587f"; border.width: 1
        Text {
            id: caption
            anchors.centerIn: parent
            anchors.verticalCenterOffset: area.pressed ? 2 : 0
            text: "Retour"
            font.pixelSize: 18; font.bold: true; color: "#ffffff"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.fsCommand("quitter", "")
        }
    }
}
