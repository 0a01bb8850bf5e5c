import QtQuick

Item {
    id: root
    width: 1000
    height: 720

    property bool playing: false
    signal fsCommand(string command, string args)

    readonly property color accent: "#2f6f9f"

    component Bouton: Rectangle {
        id: b
        property string label
        property bool primary: false
        signal activated
        width: Math.max(160, caption.implicitWidth + 48)
        height: 50
        radius: 10
        color: primary ? (area.pressed ? "#24587f" : area.containsMouse ? "#3a80b4" : "#2f6f9f")
                       : (area.pressed ? "#c9dbeb" : area.containsMouse ? "#e6f0f9" : "#ffffff")
        border.color: primary ? "#24587f" : area.containsMouse || area.pressed ? "#2f6f9f" : "#a3b3c3"
        border.width: !primary && area.containsMouse ? 2 : 1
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

    component Titre: Text {
        font.pixelSize: 21
        font.bold: true
        color: "#2a4d6e"
    }

    component Paragraphe: Text {
        font.pixelSize: 17
        lineHeight: 1.2
        wrapMode: Text.WordWrap
        color: "#1d2733"
        textFormat: Text.PlainText
    }

    component Touche: Item {
        id: touche
        property string key
        property string action
        width: parent ? parent.width : 0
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
                text: touche.key
                font.pixelSize: 16; font.bold: true; color: "#1d2733"
            }
        }
        Text {
            anchors.left: cap.right; anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: touche.action
            font.pixelSize: 17; color: "#1d2733"
        }
    }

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
        Titre { text: "Ce que montre le modèle" }
        Paragraphe {
            width: parent.width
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
        Titre { text: "Pas à pas" }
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
                Paragraphe {
                    id: line
                    x: 40; y: 2; width: parent.width - 40
                    text: modelData
                }
            }
        }
    }

    Column {
        x: 610; y: 256; width: 350
        spacing: 8
        Titre { text: "Les touches du clavier" }
        Touche { key: "Entrée"; action: "démarrer" }
        Touche { key: "Espace"; action: "pause / reprendre" }
        Touche { key: "Échap"; action: "arrêter" }
        Touche { key: "F1"; action: "aide" }
        Touche { key: "F5"; action: "rafraîchir les écrans" }
        Item { width: 1; height: 14 }
        Titre { text: "La couleur des écrans" }
        Paragraphe {
            width: parent.width
            text: "Dans le menu «\u00a0Ecran\u00a0», choisissez «\u00a0Couleur de l'écran\u00a0»\u00a0: blanc ou noir."
        }
    }

    Rectangle {
        x: 40; y: 644; width: 920; height: 1
        color: "#cfc9bd"
    }
    Bouton {
        objectName: "btnRetour"
        x: 960 - width; y: 658
        label: "Retour"
        primary: true
        onActivated: root.fsCommand("quitter", "")
    }
}
