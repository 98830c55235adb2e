/*
 * Converts between the router's BitTorrent and NZB records and the setup page's FormState, in both
 * directions. The router's flag strings become box states through small helpers: isZero and
 * zeroWhen for boxes where "0" means checked (default port, unlimited speeds), oneWhen for DHT and
 * PEX, where "1" means on. The show functions set the fields in a fixed order; the from functions
 * build fresh records and fill router keys the page does not show.
 */
#include "settings/RouterSettingsPages.h"
#include "form/SetupControlNames.h"

namespace fv {
namespace {

// The boxes the router reports as "0" for "off" or "unlimited".
bool isZero(const QString& value) {
    return value == QLatin1String("0");
}

// Write-side inverse of isZero: a checked box becomes "0", a clear one "1".
QString zeroWhen(bool set) {
    return set ? QStringLiteral("0") : QStringLiteral("1");
}

QString oneWhen(bool set) {
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// A whole number 0 to 2 selects that entry; anything else "Encryption Enable".
int encryptionIndex(const QString& value) {
    bool ok = false;
    const int index = value.toInt(&ok);
    // "2" gives 2; "5", "-1", "" or "x" all give 1.
    return ok && index >= 0 && index <= 2 ? index : 1;
}

}  // namespace

void RouterSettingsPages::showBitTorrent(const RouterBtSettings& bt, FormState& page) {
    // The box is set before Peer_port is copied, so the router's port replaces whatever the box's
    // setter put into the port field.
    page.setChecked(setup_names::kChkBoxDefaultPort, isZero(bt.Enable_peer_port));
    page.setText(setup_names::kEditInPort, bt.Peer_port);
    page.setChecked(setup_names::kChkBoxBTDLSp, isZero(bt.Down_limit));
    page.setText(setup_names::kEditBTMaxDL, bt.Down_rate);
    page.setChecked(setup_names::kChkBoxBTULSp, isZero(bt.Up_limit));
    page.setText(setup_names::kEditBTMaxUL, bt.Up_rate);
    page.setItemIndex(setup_names::kComboBoxBTEncry, encryptionIndex(bt.Auth_type));
    page.setText(setup_names::kEditMaxPeer, bt.Max_torrent_peer);
    page.setText(setup_names::kEditMaxCon, bt.Max_peer);
    // Only exactly "1" checks DHT or PEX; any other text, an empty one included, leaves the box
    // clear.
    page.setChecked(setup_names::kChkBoxDHT, bt.Enable_dht == QLatin1String("1"));
    page.setChecked(setup_names::kChkBoxPEX, bt.Enable_pex == QLatin1String("1"));
}

void RouterSettingsPages::showNzb(const RouterNzbSettings& nzb, FormState& page) {
    page.setText(setup_names::kEditUSENETServer, nzb.Host);
    page.setText(setup_names::kEditUSENETPort, nzb.Port);
    page.setText(setup_names::kEditUSENETUs, nzb.Username);
    page.setText(setup_names::kEditUSENETPs, nzb.Password);
    // The confirm field gets the same password, so the two match after a read.
    page.setText(setup_names::kEditUSENETConfPs, nzb.Password);
    // "0" means unlimited and leaves the speed field as it was.
    if (isZero(nzb.DownloadRate)) {
        page.setChecked(setup_names::kChkBoxNZBDLSp, true);
    } else {
        page.setChecked(setup_names::kChkBoxNZBDLSp, false);
        page.setText(setup_names::kEditNZBMaxDL, nzb.DownloadRate);
    }
    page.setText(setup_names::kEditNZBConNum, nzb.Connections);
    // Any value other than exactly "no", an empty one included, checks the SSL box.
    page.setChecked(setup_names::kChkBoxNZBSSL, nzb.Encryption != QLatin1String("no"));
}

RouterBtSettings RouterSettingsPages::bitTorrentFrom(const FormState& page) {
    RouterBtSettings bt;
    bt.Enable_peer_port = zeroWhen(page.checked(setup_names::kChkBoxDefaultPort));
    // peer_port_change copies Enable_peer_port and bt_port_tmp copies Peer_port; Select_port is
    // always "0".
    bt.peer_port_change = bt.Enable_peer_port;
    bt.bt_port_tmp = page.text(setup_names::kEditInPort);
    bt.Peer_port = bt.bt_port_tmp;
    bt.Select_port = QStringLiteral("0");
    bt.Down_limit = zeroWhen(page.checked(setup_names::kChkBoxBTDLSp));
    bt.Down_rate = page.text(setup_names::kEditBTMaxDL);
    bt.Up_limit = zeroWhen(page.checked(setup_names::kChkBoxBTULSp));
    bt.Up_rate = page.text(setup_names::kEditBTMaxUL);
    // The combo index goes out as decimal text, the same numbers encryptionIndex maps back on a
    // read.
    bt.Auth_type = QString::number(page.itemIndex(setup_names::kComboBoxBTEncry));
    bt.Max_torrent_peer = page.text(setup_names::kEditMaxPeer);
    bt.Max_peer = page.text(setup_names::kEditMaxCon);
    bt.Enable_dht = oneWhen(page.checked(setup_names::kChkBoxDHT));
    bt.Enable_pex = oneWhen(page.checked(setup_names::kChkBoxPEX));
    return bt;
}

RouterNzbSettings RouterSettingsPages::nzbFrom(const FormState& page) {
    RouterNzbSettings nzb;
    nzb.Host = page.text(setup_names::kEditUSENETServer);
    nzb.Port = page.text(setup_names::kEditUSENETPort);
    nzb.Username = page.text(setup_names::kEditUSENETUs);
    // Only the first password field is sent; the confirm field is not read here.
    nzb.Password = page.text(setup_names::kEditUSENETPs);
    // A checked unlimited box sends "0" and drops the typed speed, matching showNzb, where "0"
    // checks that box.
    nzb.DownloadRate = page.checked(setup_names::kChkBoxNZBDLSp)
                           ? QStringLiteral("0")
                           : page.text(setup_names::kEditNZBMaxDL);
    nzb.Connections = page.text(setup_names::kEditNZBConNum);
    nzb.Encryption =
        page.checked(setup_names::kChkBoxNZBSSL) ? QStringLiteral("yes") : QStringLiteral("no");
    return nzb;
}

}  // namespace fv
