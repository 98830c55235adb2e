// Whether a value of the router's BitTorrent or NZB settings, named by the router's key, is
// one the Bit Torrent or NZB page would take: its numeric fields take a whole number from 0
// to the field's maximum (the page's own table), its check boxes and choices take their
// values only, and the NZB page does not send an empty server, port, user or password. For
// whoever sets a value without the page (fvctl), so nothing reaches the router that the page
// would not send.
#pragma once

#include <QString>

#include "i18n/MessageTexts.h"

namespace fv {

class RouterSettingsRules {
  public:
    struct Verdict {
        QString value;   // the value to send (a number in plain decimal: "+7" -> "7")
        QString reason;  // empty when the page would take it
    };

    // key: the router's field name ("Max_peer", "Port", ...). A key no page shows is taken
    // as it is.
    static Verdict check(const QString& key, const QString& value,
                         const MessageTexts& texts = MessageTexts::english());
};

}  // namespace fv
