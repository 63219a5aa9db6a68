// The Map window: the map (mapview.h) with the list of what it shows, MapPoints: one entry for
// each window's point, one for a window's geodesic line and one for the Point List's layer
// ("Point List: 9 points"); a click on an entry centres the map there, its check box hides it.
// Above the map: Fit (everything shown), the UTM zones and MGRS bands on request, and Save
// image… (PNG or SVG, at the map's size or one chosen); below it the pointer's latitude and
// longitude, which its context menu copies. Laid out by the toolkit and resizable; where the
// map was centred, its scale and what was asked for are remembered.
#pragma once

#include "kit/calculatorwindow.h"
#include "map/gshhg.h"

#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

namespace terravue {

class MapView;

class MapWindow : public CalculatorWindow {
    Q_OBJECT
public:
    MapWindow();

    MapView* view() const { return view_; }
    // Asks for a file and a size and saves the map there; false when nothing was saved.
    bool chooseImageFile();
    // The position shown in the Coordinates label, as its context menu copies it
    // (35°40'37"N 51°22'49"E), also put on the clipboard; empty when the pointer is not over
    // the map.
    QString copyPosition();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Fills MapPoints from what the windows published, keeping what was hidden.
    void rebuildList();
    void itemClicked(QListWidgetItem* item);
    void itemChanged(QListWidgetItem* item);
    void showPointer(std::optional<worldmap::LonLat> position);
    // Writes the view's centre and scale.
    void saveView() const;

    MapView* view_;
    QListWidget* list_;
    QPushButton* fit_;
    QCheckBox* utmZones_;
    QCheckBox* mgrsBands_;
    QPushButton* save_;
    QLabel* coordinates_;
    QTimer* saveTimer_;
    std::optional<worldmap::LonLat> pointer_;
    bool rebuilding_ = false;
    QListWidgetItem* toggled_ = nullptr;
};

} // namespace terravue
