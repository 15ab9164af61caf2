// The toolkit's own texts (standard buttons, file and printer dialogs) in Hungarian.
#pragma once

class QCoreApplication;
class QTranslator;

namespace cimtekercs {

// Loads the toolkit's Hungarian catalogue into `app`, whatever the desktop's language, and returns the
// installed translator (owned by `app`); nullptr when the catalogue is not installed (the toolkit
// then speaks English).
QTranslator* InstallHungarianToolkitTexts(QCoreApplication& app);

}  // namespace cimtekercs
