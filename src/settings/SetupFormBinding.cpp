/*
 * Copies the three settings records (connection, BitTorrent, NZB) into the controls of a setup
 * form and reads them back, driven by the element table that SetupColumn keeps for each record
 * kind. Each element names a control and a rule, and a column field links it to a member of the
 * record. std::visit hands that member to the showValue or readValue overload for its type (text,
 * flag or list index). The two WebDAV port rules have no control: showing writes them into the
 * connection record through SettingsRecords, and reading takes them from the ConnectionProfile the
 * caller passes in.
 */
#include "settings/SetupFormBinding.h"

#include "form/FormState.h"
#include "form/SetupControlNames.h"
#include "platform/DebugLog.h"
#include "router/SettingsRecords.h"
#include "settings/BitTorrentSettings.h"
#include "settings/ConnectionSettings.h"
#include "settings/NzbSettings.h"

namespace fv {

namespace {

using Rule = SetupColumn::Rule;
using Element = SetupColumn::Element;

// What showing or reading needs besides the field: the form kind, and the connection
// record the WebDAV ports come from or go to.
struct Context {
    // Selects the local-address control and decides which elements exist (every element on the
    // pages, only those flagged standAlone in the stand-alone window).
    SetupFormKind kind;
    // Only the connection show() passes it; when null, the WebDAV port values are dropped on show.
    SettingsRecords* records = nullptr;
    // Only connection() sets it, and readValue uses it without a null check for the two WebDAV
    // rules.
    const ConnectionProfile* connection = nullptr;
};

QString controlOf(const Element& e) {
    return QString::fromLatin1(e.control);
}

QString localAddressControl(const Element& e, SetupFormKind kind) {
    // The stand-alone window has a plain edit where the pages have the list.
    return kind == SetupFormKind::StandAlone ? QString::fromLatin1(setup_names::kEditLocalIP)
                                             : controlOf(e);
}

// An absent optional leaves the control as it is, so a record with gaps only overwrites the fields
// it holds.
void showValue(const std::optional<QString>& value, const Element& e, FormState& form,
               const Context& ctx) {
    if (!value)
        return;
    switch (e.rule) {
        case Rule::SecretText:
            // The secret is registered with DebugLog before it reaches the control; an empty value
            // is not registered.
            if (!value->isEmpty())
                DebugLog::addSecret(value->toStdString());
            form.setText(controlOf(e), *value);
            break;
        case Rule::LocalAddress:
            if (ctx.kind == SetupFormKind::StandAlone) {
                form.setText(localAddressControl(e, ctx.kind), *value);
            } else {
                // The pages' address list is replaced by a single entry and that entry is
                // selected, so the list's text becomes the value.
                form.setItems(controlOf(e), {*value});
                form.setItemIndex(controlOf(e), 0);
            }
            break;
        case Rule::WebDavHttpPort:
        case Rule::WebDavHttpsPort:
            // Without records the port is not shown anywhere; with them it goes into the stored
            // connection profile rather than into the form.
            if (ctx.records) {
                const bool https = e.rule == Rule::WebDavHttpsPort;
                ctx.records->editConnection([&](ConnectionProfile& c) {
                    (https ? c.WebDavHttpsPort : c.WebDavHttpPort) = *value;
                });
            }
            break;
        default:
            form.setText(controlOf(e), *value);
            break;
    }
}

void showValue(const std::optional<bool>& value, const Element& e, FormState& form,
               const Context&) {
    if (!value)
        return;
    // The mode flag picks one of two radio buttons: true checks Remote, false checks Local; only
    // the chosen one is set here.
    if (e.rule == Rule::RemoteMode)
        form.setChecked(*value ? setup_names::kRemote : setup_names::kLocal, true);
    else
        form.setChecked(controlOf(e), *value);
}

void showValue(const std::optional<int>& value, const Element& e, FormState& form, const Context&) {
    if (value)
        form.setItemIndex(controlOf(e), *value);
}

// Every branch assigns, so a read record holds a value (possibly empty text) for each element that
// exists in this form kind.
void readValue(std::optional<QString>& value, const Element& e, const FormState& form,
               const Context& ctx) {
    switch (e.rule) {
        case Rule::LocalAddress:
            value = form.text(localAddressControl(e, ctx.kind));
            break;
        case Rule::WebDavHttpPort:
            value = ctx.connection->WebDavHttpPort;
            break;
        case Rule::WebDavHttpsPort:
            value = ctx.connection->WebDavHttpsPort;
            break;
        default:
            value = form.text(controlOf(e));
            break;
    }
}

void readValue(std::optional<bool>& value, const Element& e, const FormState& form,
               const Context&) {
    // The mode is read only from the Remote button: unchecked reads as false, meaning Local.
    value = form.checked(e.rule == Rule::RemoteMode ? QString::fromLatin1(setup_names::kRemote)
                                                    : controlOf(e));
}

void readValue(std::optional<int>& value, const Element& e, const FormState& form, const Context&) {
    value = form.itemIndex(controlOf(e));
}

bool hasElement(const Element& e, SetupFormKind kind) {
    return kind == SetupFormKind::SetupPages || e.standAlone;
}

template <class Record>
void showRecord(const Record& record, FormState& form, const Context& ctx) {
    // Text-rule controls that received a stored value; they are checked for emptiness once all
    // values are shown.
    QStringList typed;
    for (const Element& e : SetupColumn::elements(Record::kKind)) {
        const ColumnField<Record>* f = columnFieldOf<Record>(e.element);
        // An element with no member in this record, or absent from this form kind, is skipped, and
        // its control is left untouched.
        if (!f || !hasElement(e, ctx.kind))
            continue;
        // member is a pointer to an optional member of the record; its type selects the showValue
        // overload.
        std::visit(
            [&](auto member) {
                showValue(record.*member, e, form, ctx);
                if (e.rule == Rule::Text && (record.*member).has_value())
                    typed << controlOf(e);
            },
            f->member);
    }
    // A stored value that the numeric rule emptied (or an empty one) would leave a port or
    // the refresh period empty with no focus ever leaving it; give those fields what leaving
    // them gives, their default.
    for (const QString& control : typed) {
        // form.exit() runs the control's exit rule, as if focus had left it. Example: a stored
        // port of "" is shown empty and then gets the default that leaving the field would give.
        if (form.text(control).isEmpty())
            form.exit(control);
    }
}

template <class Record>
Record readRecord(const FormState& form, const Context& ctx) {
    // Members whose element is skipped keep the record's own defaults.
    Record record;
    for (const Element& e : SetupColumn::elements(Record::kKind)) {
        const ColumnField<Record>* f = columnFieldOf<Record>(e.element);
        if (!f || !hasElement(e, ctx.kind))
            continue;
        std::visit([&](auto member) { readValue(record.*member, e, form, ctx); }, f->member);
    }
    return record;
}

}  // namespace

// Passing records lets the WebDAV ports reach the connection record; the other two show()
// overloads have none.
void SetupFormBinding::show(const ConnectionSettings& values, FormState& form, SetupFormKind kind,
                            SettingsRecords* records) {
    showRecord(values, form, Context{kind, records});
}

void SetupFormBinding::show(const BitTorrentSettings& values, FormState& form, SetupFormKind kind) {
    showRecord(values, form, Context{kind});
}

void SetupFormBinding::show(const NzbSettings& values, FormState& form, SetupFormKind kind) {
    showRecord(values, form, Context{kind});
}

// The profile supplies the WebDAV ports, which have no control to be read from.
ConnectionSettings SetupFormBinding::connection(const FormState& form, SetupFormKind kind,
                                                const ConnectionProfile& connection) {
    return readRecord<ConnectionSettings>(form, Context{kind, nullptr, &connection});
}

BitTorrentSettings SetupFormBinding::bitTorrent(const FormState& form, SetupFormKind kind) {
    return readRecord<BitTorrentSettings>(form, Context{kind});
}

NzbSettings SetupFormBinding::nzb(const FormState& form, SetupFormKind kind) {
    return readRecord<NzbSettings>(form, Context{kind});
}

}  // namespace fv
