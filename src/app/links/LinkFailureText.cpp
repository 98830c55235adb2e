/*
 * Maps each LinkFailure to its text key and fills that text's placeholders with the link's name
 * and the failure's detail, all in the given language's texts.
 */
#include "app/links/LinkFailureText.h"

namespace fv {
namespace {

// Each failure but HelperCrashed has a key of its own; HelperCrashed, and any value outside the
// enum, falls through to the helper-crashed text.
Ct textOf(LinkFailure failure) {
    switch (failure) {
        case LinkFailure::NotALink:
            return Ct::LinkFailNotALink;
        case LinkFailure::NoHash:
            return Ct::LinkFailNoHash;
        case LinkFailure::UnknownHashKind:
            return Ct::LinkFailUnknownHash;
        case LinkFailure::BadHash:
            return Ct::LinkFailBadHash;
        case LinkFailure::NoPeers:
            return Ct::LinkFailNoPeers;
        case LinkFailure::Cancelled:
            return Ct::LinkFailCancelled;
        case LinkFailure::PrivateWithoutTracker:
            return Ct::LinkFailPrivate;
        case LinkFailure::NotTorrentOrNzb:
            return Ct::LinkFailNotTorrentOrNzb;
        case LinkFailure::TooLarge:
            return Ct::LinkFailTooLarge;
        case LinkFailure::RedirectLoop:
            return Ct::LinkFailRedirects;
        case LinkFailure::Downgrade:
            return Ct::LinkFailDowngrade;
        case LinkFailure::Http:
            return Ct::LinkFailHttp;
        case LinkFailure::Network:
            return Ct::LinkFailNetwork;
        case LinkFailure::Certificate:
            return Ct::LinkFailCertificate;
        case LinkFailure::DiskFull:
            return Ct::LinkFailDiskFull;
        case LinkFailure::CannotWrite:
            return Ct::LinkFailCannotWrite;
        case LinkFailure::HelperMissing:
            return Ct::LinkFailHelperMissing;
        case LinkFailure::TooSlow:
            return Ct::LinkFailTooSlow;
        case LinkFailure::Stalled:
            return Ct::LinkFailStalled;
        case LinkFailure::RedirectToPrivate:
            return Ct::LinkFailRedirectToPrivate;
        case LinkFailure::BadMetadata:
            return Ct::LinkFailBadMetadata;

        case LinkFailure::HelperCrashed:
            break;
    }
    return Ct::LinkFailHelperCrashed;
}

}  // namespace

QString linkFailureText(LinkFailure failure, const QString& name, const QString& detail,
                        const ClientTexts& texts) {
    QString text = texts[textOf(failure)];
    // Substituted in one pass: a name holding "%2" stays as it is.
    if (text.contains(QLatin1String("%2")))
        return text.arg(name, detail);
    // For example, a text "Cannot fetch %1" with the name "x.torrent" gives "Cannot fetch
    // x.torrent".
    if (text.contains(QLatin1String("%1")))
        return text.arg(name);
    return text;
}

}  // namespace fv
