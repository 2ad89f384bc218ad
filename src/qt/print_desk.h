// What the frame holds for printing: the year and day overview settings of the run and the
// commands that save and load printer-settings files. The start-up and the desktop load a
// settings file by name through it.
#pragma once

namespace q4 {

class MainFrame;
class PrinterSettingsCommands;
struct PrinterSettings;

// The printer-settings commands of a frame; null for a frame built without the print set-up.
PrinterSettingsCommands* printerSettingsCommandsOf(MainFrame& frame);
// The overview settings of the frame's run; null for a frame built without the print set-up.
PrinterSettings* printerSettingsOf(MainFrame& frame);

}  // namespace q4
