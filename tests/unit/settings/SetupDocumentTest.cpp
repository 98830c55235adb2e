/*
 * Exercises SetupDocument and SettingsFile against a real FVSetup.xml in a scratch folder. Loads
 * are checked column by column (connection, BitTorrent, NZB) against form fields that start from
 * their installed initial values. Saves are checked for column order, element order, round trips
 * into fresh fields, encoding and whole-file replacement with owner-only permissions. Other tests
 * cover broken, missing, oversized and unwritable files. Log output is captured to check which
 * failure lines appear and that password values stay out of it, while small helpers write raw
 * bytes, read them back and list the root's child element names via pugixml.
 */
#include "settings/SetupDocument.h"

#include "TestEnvironment.h"
#include "form/FormState.h"
#include "platform/AppPaths.h"
#include "platform/DebugLog.h"
#include "router/SettingsRecords.h"
#include "settings/ConnectionCommit.h"
#include "settings/ConnectionSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SetupFieldRules.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <pugixml.hpp>

namespace fv {
namespace {

// Builds a UTF-8 file body with no encoding attribute, which XML reads as UTF-8 by default.
QByteArray utf8Doc(const char* inner) {
    return QByteArray("<?xml version=\"1.0\"?>\n<root>") + inner + "</root>\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Checks the byte count too, so a short write shows up as a failure; an ASSERT in this void
    // helper only returns from it.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as an empty array, which the callers' comparisons then
    // reject.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names of the elements under "root" of a file, in document order.
QStringList columnsOf(const QString& path) {
    pugi::xml_document doc;
    const QByteArray bytes = readFile(path);
    // A parse failure returns one marker entry, so an expected column list can never match an
    // unreadable file by being empty.
    if (!doc.load_buffer(bytes.constData(), bytes.size()))
        return {"<unparsable>"};
    QStringList out;
    for (pugi::xml_node n : doc.child("root").children())
        out << QString::fromUtf8(n.name());
    return out;
}

// A second client start: fresh fields with their initial values, reading the same file.
struct FreshReader {
    // Member order matters: fields and records are declared before doc and so exist when the
    // initializer list hands them to it. The rules get their start values in the body once all
    // members are built.
    explicit FreshReader(const QString& path)
        : doc(fields, records, SetupFormKind::SetupPages, path) {
        rules.installWithInitialValues();
    }
    FormState fields;
    SetupFieldRules rules{fields, SetupFormKind::SetupPages};
    SettingsRecords records;
    SetupDocument doc;
};

class SetupFile : public ::testing::Test {
  protected:
    void SetUp() override { rules.installWithInitialValues(); }
    QString path() const { return dir.file("FVSetup.xml"); }

    test::ScratchDir dir;
    FormState fields;
    SetupFieldRules rules{fields, SetupFormKind::SetupPages};
    SettingsRecords records;
    SetupDocument doc{fields, records, SetupFormKind::SetupPages, dir.file("FVSetup.xml")};
};

// One load scenario: the column XML to write, which loader reads it, and a check run on the fields
// and records afterwards.
struct LoadCase {
    const char* name;
    const char* inner;
    bool bitTorrent;  // read with loadBitTorrentColumn instead of loadConnectionColumn
    std::function<void(const FormState&, const SettingsRecords&)> check;
};

TEST_F(SetupFile, ReadingAppliesEachElementByItsRule) {
    const LoadCase cases[] = {
        {"missing UserName leaves the account", "<ConColumn><Port>9000</Port></ConColumn>", false,
         [](const FormState& f, const SettingsRecords&) {
             // With no UserName element the user field keeps its empty start value, while the one
             // Port element fills both port fields.
             EXPECT_EQ(f.text("EditFVUs_Setup"), "");
             EXPECT_EQ(f.text("EditFVPort_Setup"), "9000");
             EXPECT_EQ(f.text("EditFVPort2_Setup"), "9000");
         }},
        {"FVRadioRemote 2 changes no mode",
         "<ConColumn><FVRadioRemote>2</FVRadioRemote></ConColumn>", false,
         [](const FormState& f, const SettingsRecords&) {
             // A FVRadioRemote value other than 0 or 1 selects no mode, so the local start choice
             // stays.
             EXPECT_TRUE(f.checked("RadioBtnLocal_Setup"));
             EXPECT_FALSE(f.checked("RadioBtnRemote_Setup"));
         }},
        {"FVRadioRemote 1 then 2 stays remote",
         "<ConColumn><FVRadioRemote>1</FVRadioRemote><FVRadioRemote>2</FVRadioRemote>"
         "</ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // Duplicate elements apply in document order; the later invalid 2 does not undo the
             // earlier remote choice, and the port edit is enabled.
             EXPECT_TRUE(f.checked("RadioBtnRemote_Setup"));
             EXPECT_FALSE(f.checked("RadioBtnLocal_Setup"));
             EXPECT_TRUE(f.enabled("EditFVPort_Setup"));
         }},
        {"FVRemoteRadioNo outside 0..1 ignored",
         "<ConColumn><FVRemoteRadioNo>1</FVRemoteRadioNo><FVRemoteRadioNo>2</FVRemoteRadioNo>"
         "</ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // The 1 is applied and the later 2, outside the two choices, is skipped, so the index
             // stays 1.
             EXPECT_EQ(f.itemIndex("RaGpDDNSAddress_Setup"), 1);
         }},
        {"BTEncryComboBox 7 ignored", "<BTColumn><BTEncryComboBox>7</BTEncryComboBox></BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             // 7 lies beyond the encryption list, so the start index 1 stays.
             EXPECT_EQ(f.itemIndex("ComboBoxBTEncry_Setup"), 1);
         }},
        {"BTEncryComboBox x ignored", "<BTColumn><BTEncryComboBox>x</BTEncryComboBox></BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             // Non-numeric text is skipped the same way.
             EXPECT_EQ(f.itemIndex("ComboBoxBTEncry_Setup"), 1);
         }},
        {"BTEncryComboBox 2 selects", "<BTColumn><BTEncryComboBox>2</BTEncryComboBox></BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             EXPECT_EQ(f.itemIndex("ComboBoxBTEncry_Setup"), 2);
             // A valid index also changes the combo's shown text to the matching entry.
             EXPECT_EQ(f.text("ComboBoxBTEncry_Setup"), "Encryption Required");
         }},
        {"local address becomes the only entry",
         "<ConColumn><FVAddressLocal>192.168.1.20 (FV)</FVAddressLocal></ConColumn>", false,
         [](const FormState& f, const SettingsRecords&) {
             // The stored text, device name included, replaces the combo's list as its single
             // selected entry. The second port field keeps 8081 because no Port element is given.
             EXPECT_EQ(f.items("ComboBoxLocalIP_Setup"), QStringList{"192.168.1.20 (FV)"});
             EXPECT_EQ(f.itemIndex("ComboBoxLocalIP_Setup"), 0);
             EXPECT_EQ(f.text("ComboBoxLocalIP_Setup"), "192.168.1.20 (FV)");
             EXPECT_EQ(f.text("EditFVPort2_Setup"), "8081");
         }},
        {"second ConColumn wins for what it holds",
         "<ConColumn><Port>1000</Port><UserName>first</UserName></ConColumn>"
         "<BTColumn/><ConColumn><Port>2000</Port></ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // Every ConColumn is read in order, so the later one overrides only the elements it
             // holds and UserName from the first survives.
             EXPECT_EQ(f.text("EditFVPort_Setup"), "2000");
             EXPECT_EQ(f.text("EditFVUs_Setup"), "first");
         }},
        {"default port box before the port",
         "<BTColumn><BTDefaultPortChkBox>1</BTDefaultPortChkBox><BTInPort>6881</BTInPort>"
         "</BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             // The default-port box comes first and disables the port edit; the following BTInPort
             // still sets its text.
             EXPECT_EQ(f.text("EditInPort_Setup"), "6881");
             EXPECT_FALSE(f.enabled("EditInPort_Setup"));
         }},
        {"own port",
         "<BTColumn><BTDefaultPortChkBox>0</BTDefaultPortChkBox>"
         "<BTInPort>6881</BTInPort><MaxDLSpChkBox>0</MaxDLSpChkBox>"
         "<MaxDLSp>250</MaxDLSp><MaxULSpChkBox>yes</MaxULSpChkBox>"
         "<DHT>0</DHT><PEX>no</PEX></BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             // A 0 default-port box leaves the edit enabled, and a 0 download-limit box still
             // leaves the limit edit visible with its stored value.
             EXPECT_TRUE(f.enabled("EditInPort_Setup"));
             EXPECT_EQ(f.text("EditInPort_Setup"), "6881");
             EXPECT_TRUE(f.visible("EditBTMaxDL_Setup"));
             EXPECT_EQ(f.text("EditBTMaxDL_Setup"), "250");
             EXPECT_TRUE(f.checked("ChkBoxBTULSp_Setup"));  // "yes" is no strict flag
             EXPECT_FALSE(f.checked("ChkBoxDHT_Setup"));
             EXPECT_TRUE(f.checked("ChkBoxPEX_Setup"));  // anything but "0" sets
         }},
        {"check boxes: 0 clears, other text sets",
         "<ConColumn><AssBt>x</AssBt><AssNZB>0</AssNZB><UpdateAtBegin>yes</UpdateAtBegin>"
         "</ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // AssBt with x is checked, and UpdateAtBegin drives the About page's version check
             // box.
             EXPECT_TRUE(f.checked("ChkBoxAssBt_Setup"));
             EXPECT_FALSE(f.checked("ChkBoxAssNZB_Setup"));
             EXPECT_TRUE(f.checked("ChkBox_ChkVerAtStart_About"));
         }},
        {"AuthMethod other text selects http, stored port kept",
         "<ConColumn><AuthMethod>1</AuthMethod><AuthPort>9443</AuthPort>"
         "<AuthMethod>https</AuthMethod></ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // The last AuthMethod wins: text other than 1 selects index 0 and resets the auth
             // port edit to 80, dropping the 9443 read before it.
             EXPECT_EQ(f.itemIndex("ComboBox_AuthMethod_Setup"), 0);
             EXPECT_EQ(f.text("Edit_AuthPort_Setup"), "80");
         }},
        {"AuthPort after AuthMethod wins",
         "<ConColumn><AuthMethod>1</AuthMethod><AuthPort>9443</AuthPort></ConColumn>", false,
         [](const FormState& f, const SettingsRecords&) {
             // The stored 9443 stands because nothing after it changes the port.
             EXPECT_EQ(f.itemIndex("ComboBox_AuthMethod_Setup"), 1);
             EXPECT_EQ(f.text("Edit_AuthPort_Setup"), "9443");
         }},
        {"unknown and mis-cased elements ignored",
         "<ConColumn><port>1</port><Colour>red</Colour><UserName>bob</UserName></ConColumn>"
         "<conColumn><UserName>eve</UserName></conColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // Element and column names match case-sensitively: lowercase port and conColumn are
             // skipped, and the unknown Colour is ignored.
             EXPECT_EQ(f.text("EditFVPort_Setup"), "8081");
             EXPECT_EQ(f.text("EditFVUs_Setup"), "bob");
         }},
        {"refresh period restored", "<ConColumn><Autorefresh>30</Autorefresh></ConColumn>", false,
         [](const FormState& f, const SettingsRecords&) {
             EXPECT_EQ(f.text("EditAufresh_Setup"), "30");
         }},
        {"garbage port repaired like a left field", "<ConColumn><Port>abc</Port></ConColumn>",
         false,
         [](const FormState& f, const SettingsRecords&) {
             // Non-numeric port text does not stay; both port fields end at 8081.
             EXPECT_EQ(f.text("EditFVPort_Setup"), "8081");
             EXPECT_EQ(f.text("EditFVPort2_Setup"), "8081");
         }},
        {"WebDAV ports go to the record",
         "<ConColumn><WebDavHttpPort>8082</WebDavHttpPort>"
         "<WebDavHttpsPort>443</WebDavHttpsPort></ConColumn>",
         false,
         [](const FormState&, const SettingsRecords& r) {
             // These values are checked on the connection record, not on fields.
             EXPECT_EQ(r.connection().WebDavHttpPort, "8082");
             EXPECT_EQ(r.connection().WebDavHttpsPort, "443");
         }},
        {"BT reader ignores the connection column",
         "<ConColumn><Port>1234</Port></ConColumn><BTColumn><MaxPeer>0070</MaxPeer></BTColumn>",
         true,
         [](const FormState& f, const SettingsRecords&) {
             // The BitTorrent loader skips ConColumn, and MaxPeer loses its leading zeros.
             EXPECT_EQ(f.text("EditFVPort_Setup"), "8081");
             EXPECT_EQ(f.text("EditMaxPeer_Setup"), "70");
         }},
    };
    // Each case gets new fields, rules, records and document, so expectations compare against
    // start values such as port 8081 or encryption index 1. The file is rewritten before the load,
    // and the load must report success.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        FormState f;
        SetupFieldRules r(f, SetupFormKind::SetupPages);
        r.installWithInitialValues();
        SettingsRecords rec;
        SetupDocument d(f, rec, SetupFormKind::SetupPages, path());
        writeFile(path(), utf8Doc(c.inner));
        EXPECT_TRUE(c.bitTorrent ? d.loadBitTorrentColumn() : d.loadConnectionColumn());
        c.check(f, rec);
    }
}

// Saving a column drops any column of the same name and appends the new one last. Trace: BT is
// kept and Con goes after it. Transfer 2 appends NZB, giving BT, Con, NZB, and transfer 1 moves BT
// to the end, giving Con, NZB, BT. Transfer kind 3 is rejected with false.
TEST_F(SetupFile, SavingAColumnKeepsTheOthersAndPutsItLast) {
    writeFile(path(), utf8Doc("<BTColumn><MaxPeer>61</MaxPeer></BTColumn>"));
    // Reads the existing file so its BitTorrent column is there to keep.
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());
    EXPECT_EQ(columnsOf(path()), (QStringList{"BTColumn", "ConColumn"}));
    ASSERT_TRUE(doc.saveTransferColumn(2));
    ASSERT_TRUE(doc.saveTransferColumn(1));
    EXPECT_EQ(columnsOf(path()), (QStringList{"ConColumn", "NZBColumn", "BTColumn"}));
    EXPECT_FALSE(doc.saveTransferColumn(3));
}

// Fresh fields with start values are saved into an empty folder. Every column's elements must come
// out in a fixed order, and a few start values are checked as written text.
TEST_F(SetupFile, ColumnsAreWrittenInTableOrder) {
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());
    ASSERT_TRUE(doc.saveTransferColumn(1));
    ASSERT_TRUE(doc.saveTransferColumn(2));
    pugi::xml_document xml;
    const QByteArray bytes = readFile(path());
    ASSERT_TRUE(xml.load_buffer(bytes.constData(), bytes.size()));
    const struct {
        const char* column;
        QStringList elements;
    } expected[] = {
        {"ConColumn",
         {"FVRadioRemote", "FVRemoteRadioNo", "FVAddressRemote0", "FVAddressRemote1",
          "FVAddressLocal", "Port", "UserName", "Password", "AssBt", "AssNZB", "Autorefresh",
          "AuthMethod", "AuthPort", "UpdateAtBegin", "WebDavHttpPort", "WebDavHttpsPort"}},
        {"BTColumn",
         {"BTDefaultPortChkBox", "BTInPort", "MaxDLSpChkBox", "MaxDLSp", "MaxULSpChkBox", "MaxULSp",
          "BTEncryComboBox", "MaxPeer", "MaxConnect", "DHT", "PEX"}},
        {"NZBColumn",
         {"USENETServer", "USENETPort", "USENETUs", "USENETPs", "USENETConfPs", "NZBMaxDL",
          "NZBConNum"}},
    };
    for (const auto& e : expected) {
        QStringList names;
        for (pugi::xml_node n : xml.child("root").child(e.column).children())
            names << QString::fromUtf8(n.name());
        EXPECT_EQ(names, e.elements) << e.column;
    }
    const pugi::xml_node con = xml.child("root").child("ConColumn");
    // Local mode is written as 0, the checked BitTorrent association box as 1, the first auth
    // method as 0 and the second encryption entry as 1.
    EXPECT_STREQ(con.child("FVRadioRemote").text().get(), "0");
    EXPECT_STREQ(con.child("AssBt").text().get(), "1");
    EXPECT_STREQ(con.child("AuthMethod").text().get(), "0");
    EXPECT_STREQ(xml.child("root").child("BTColumn").child("BTEncryComboBox").text().get(), "1");
}

struct FieldValue {
    const char* field;
    const char* text;
};

// Values with XML markup characters, quotes and non-ASCII letters are saved across all three
// columns. They must read back unchanged into a second, fresh set of fields and records, so they
// are escaped on write and restored on read.
TEST_F(SetupFile, WhatIsSavedReadsBackIntoFreshFields) {
    const FieldValue values[] = {
        {"EditDDNSKova_Setup", "myfv"},
        {"EditOthersIP_Setup", "fv.example.org"},
        {"EditFVPort_Setup", "9000"},
        {"EditFVUs_Setup", "Jürgen <&> \"x\""},
        {"EditFVPs_Setup", "p&ss<w>rd"},
        {"EditAufresh_Setup", "45"},
        {"Edit_AuthPort_Setup", "8443"},
        {"EditMaxPeer_Setup", "80"},
        {"EditUSENETServer_Setup", "news.example.net"},
    };
    // Non-text choices are set away from their start values so the round trip shows they are
    // written, not just defaulted.
    fields.setChecked("RadioBtnRemote_Setup", true);
    fields.setItemIndex("RaGpDDNSAddress_Setup", 1);
    fields.setItemIndex("ComboBox_AuthMethod_Setup", 1);
    fields.setChecked("ChkBoxDefaultPort_Setup", false);
    fields.setText("EditInPort_Setup", "6881");
    fields.setChecked("ChkBoxAssNZB_Setup", false);
    for (const FieldValue& v : values)
        fields.setText(v.field, QString::fromUtf8(v.text));
    // Set on the record only; the saved file must carry it and the fresh reader's record must get
    // it back.
    records.editConnection([](ConnectionProfile& c) { c.WebDavHttpPort = "8082"; });
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());
    ASSERT_TRUE(doc.saveTransferColumn(1));
    ASSERT_TRUE(doc.saveTransferColumn(2));

    FreshReader fresh(path());
    FormState& again = fresh.fields;
    const SettingsRecords& againRecords = fresh.records;
    SetupDocument& reader = fresh.doc;
    ASSERT_TRUE(reader.loadConnectionColumn());
    ASSERT_TRUE(reader.loadBitTorrentColumn());
    ASSERT_TRUE(reader.loadNzbColumn());
    for (const FieldValue& v : values)
        EXPECT_EQ(again.text(v.field), QString::fromUtf8(v.text)) << v.field;
    EXPECT_TRUE(again.checked("RadioBtnRemote_Setup"));
    EXPECT_EQ(again.itemIndex("RaGpDDNSAddress_Setup"), 1);
    EXPECT_EQ(again.itemIndex("ComboBox_AuthMethod_Setup"), 1);
    EXPECT_FALSE(again.checked("ChkBoxDefaultPort_Setup"));
    EXPECT_EQ(again.text("EditInPort_Setup"), "6881");
    EXPECT_FALSE(again.checked("ChkBoxAssNZB_Setup"));
    EXPECT_EQ(againRecords.connection().WebDavHttpPort, "8082");
}

// A password (or any other value) made of blanks is a value, not an empty element.
TEST_F(SetupFile, BlankValuesReadBackAsTheyWereSaved) {
    fields.setText("EditFVPs_Setup", "   ");
    fields.setText("EditFVUs_Setup", " a b ");
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());

    FreshReader again(path());
    ASSERT_TRUE(again.doc.loadConnectionColumn());
    EXPECT_EQ(again.fields.text("EditFVPs_Setup"), "   ");
    EXPECT_EQ(again.fields.text("EditFVUs_Setup"), " a b ");
    // The startup commit keeps the blanks too, so the record's password is three spaces, not
    // empty.
    again.doc.commitConnectionAtStartup();
    EXPECT_EQ(again.records.connection().Password, "   ");
}

struct BrokenCase {
    const char* name;
    QByteArray bytes;
};

// Each broken body makes both loaders return false with their own log line and leaves fields
// untouched. The later save then writes a file holding only the BitTorrent column, so nothing of
// the broken content is kept.
TEST_F(SetupFile, BrokenFileReadsLikeAnEmptyDocumentAndIsReplacedOnSave) {
    const BrokenCase cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><root><ConColumn><Port>9"},
        {"empty", ""},
        {"declaration only", "<?xml version=\"1.0\"?>"},
        {"binary", QByteArray("\xff\xfe\x00\x00\x01\x02garbage", 13)},
        {"two roots", "<root/><root/>"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset each pass so the check below shows the failed load wrote nothing into the field.
        fields.setText("EditFVUs_Setup", "kept");
        writeFile(path(), c.bytes);
        LogCapture log;
        EXPECT_FALSE(doc.loadConnectionColumn());
        EXPECT_TRUE(log.contains("Load Setup XML Document from file failed!"));
        EXPECT_FALSE(doc.loadBitTorrentColumn());
        EXPECT_TRUE(log.contains("Load BT Setup XML Document from file failed!"));
        EXPECT_EQ(fields.text("EditFVUs_Setup"), "kept");
        ASSERT_TRUE(doc.saveTransferColumn(1));
        EXPECT_EQ(columnsOf(path()), QStringList{"BTColumn"});
    }
}

// 300000 nested levels inside a column still load and the UserName is read. The second file pads 8
// << 20 bytes, 8388608 blanks, after the column. That load is refused with the parse failure line,
// and the field keeps the value from the first load.
TEST_F(SetupFile, DeeplyNestedOrOversizedFilesDoNotHurt) {
    QByteArray deep = "<root><ConColumn><UserName>deep</UserName>";
    deep += QByteArray("<a>").repeated(300000) + QByteArray("</a>").repeated(300000);
    deep += "</ConColumn></root>";
    writeFile(path(), deep);
    EXPECT_TRUE(doc.loadConnectionColumn());
    EXPECT_EQ(fields.text("EditFVUs_Setup"), "deep");

    QByteArray huge = "<root><ConColumn><UserName>huge</UserName></ConColumn>";
    huge += QByteArray(8 << 20, ' ') + "</root>";
    writeFile(path(), huge);
    LogCapture log;
    EXPECT_FALSE(doc.loadConnectionColumn());
    EXPECT_TRUE(log.contains("Load Setup XML Document from file failed!"));
    EXPECT_EQ(fields.text("EditFVUs_Setup"), "deep");
}

// Without a file each loader returns false and logs exactly one line, worded differently from the
// parse failure. The port field keeps its start value 8081.
TEST_F(SetupFile, MissingFileLeavesFieldsAndSaysSo) {
    const struct {
        std::function<bool(SetupDocument&)> load;
        const char* line;
    } cases[] = {
        {[](SetupDocument& d) { return d.loadConnectionColumn(); }, "Load Setup XML file failed!"},
        {[](SetupDocument& d) { return d.loadBitTorrentColumn(); },
         "Load BT Setup XML file failed!"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(doc.fileExists());
        EXPECT_FALSE(c.load(doc));
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(fields.text("EditFVPort_Setup"), "8081");
    }
}

// WriteBom puts a byte-order mark in front; Stateless writes the text without one.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool bom) {
    QStringEncoder encoder(
        encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

// Six encodings of the same document, with and without a byte-order mark, must each load the same
// mixed Latin and CJK user name. The UTF-16 texts declare UTF-16 and the UTF-8 texts declare
// UTF-8.
TEST_F(SetupFile, HandWrittenFilesLoadInAnyCommonEncoding) {
    const QString utf16Text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        "<root><ConColumn><UserName>Jürgen 名前</UserName></ConColumn></root>\n");
    const QString utf8Text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<root><ConColumn><UserName>Jürgen 名前</UserName></ConColumn></root>\n");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", encoded(utf8Text, QStringConverter::Utf8, false)},
        {"UTF-8 BOM", encoded(utf8Text, QStringConverter::Utf8, true)},
        {"UTF-16LE BOM", encoded(utf16Text, QStringConverter::Utf16LE, true)},
        {"UTF-16LE", encoded(utf16Text, QStringConverter::Utf16LE, false)},
        {"UTF-16BE BOM", encoded(utf16Text, QStringConverter::Utf16BE, true)},
        {"UTF-16BE", encoded(utf16Text, QStringConverter::Utf16BE, false)},
    };
    for (const auto& c : cases) {
        // Cleared first so a load that silently reads nothing cannot pass on the previous pass's
        // value.
        fields.setText("EditFVUs_Setup", "");
        writeFile(path(), c.bytes);
        EXPECT_TRUE(doc.loadConnectionColumn()) << c.name;
        EXPECT_EQ(fields.text("EditFVUs_Setup"), QStringLiteral("Jürgen 名前")) << c.name;
    }
}

TEST_F(SetupFile, BytesThatAreNotUtf8StillLoadAfterTheFileIsSaved) {
    // A name made only of such bytes was written empty in the UTF-16 file, which then no
    // longer loaded: every setting was lost at the next start.
    const QByteArray bytes(
        "<root><Conr \xb0=\"1\"/><ConColumn><Port>2</Port>"
        "<UserName>J\xfcrgen</UserName></ConColumn><\x9f/><Othe\xf2/></root>");
    // SettingsFile is used directly: loadBytes parses raw bytes and serialize produces the bytes a
    // save would write. Reading, serializing and reading again must give the same columns and
    // connection values.
    SettingsFile file(path());
    ASSERT_TRUE(file.loadBytes(bytes));
    const ConnectionSettings read = file.connection();
    SettingsFile saved(path());
    ASSERT_TRUE(saved.loadBytes(file.serialize()));
    EXPECT_EQ(saved.columns(), file.columns());
    EXPECT_EQ(saved.connection(), read);
    EXPECT_EQ(read.port, QStringLiteral("2"));
    // The byte that is not UTF-8 in the user name reads as U+FFFD, the Unicode replacement
    // character.
    EXPECT_EQ(read.userName, QStringLiteral("J\uFFFDrgen"));
}

// A hand-edited value with a comment, a processing instruction or a CDATA section inside it
// reads whole, and the same after a save.
TEST_F(SetupFile, ValuesSplitByCommentsOrCdataReadWhole) {
    struct Case {
        const char* name;
        const char* userName;  // inside <UserName>
        QString read;
    };
    // Comments and processing instructions vanish from the value, while CDATA content is kept as
    // literal text, markup characters included.
    const Case cases[] = {
        {"Comment", "ad<!-- who -->min", "admin"},
        {"ProcessingInstruction", "ad<?pi x?>min", "admin"},
        {"Cdata", "a<![CDATA[<d>]]>min", "a<d>min"},
        {"CommentBeforeAndAfter", "<!-- a -->admin<!-- b -->", "admin"},
    };
    for (const Case& c : cases) {
        SettingsFile file(path());
        ASSERT_TRUE(file.loadBytes(QByteArray("<root><ConColumn><UserName>") + c.userName +
                                   "</UserName></ConColumn></root>"))
            << c.name;
        EXPECT_EQ(file.connection().userName, c.read) << c.name;
        SettingsFile saved(path());
        // Reading the serialized bytes must give the same value again.
        ASSERT_TRUE(saved.loadBytes(file.serialize())) << c.name;
        EXPECT_EQ(saved.connection().userName, c.read) << c.name;
    }
}

// A saved file starts with the bytes FF FE, the UTF-16 little-endian byte-order mark, then a
// declaration naming UTF-16, whatever encoding the loaded file had.
TEST_F(SetupFile, WrittenFileIsUtf16WithItsDeclaration) {
    writeFile(path(), utf8Doc("<ConColumn><UserName>a</UserName></ConColumn>"));
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());
    const QByteArray bytes = readFile(path());
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("\xff\xfe", 2));
    QStringDecoder decoder(QStringConverter::Utf16LE);
    // Decodes after the two mark bytes; hasError catches an odd length or broken surrogates.
    const QString text = decoder.decode(bytes.mid(2));
    EXPECT_FALSE(decoder.hasError());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"))
        << text.left(60).toStdString();
    EXPECT_TRUE(text.contains("<root>"));
}

// Skipped when xmllint is not on the path. The password holds U+0001, the noncharacter U+FFFF, a
// CDATA terminator and markup characters, and xmllint must accept the file. Reading back shows the
// two forbidden characters dropped, while the rest and the emoji, a surrogate pair, survive.
TEST_F(SetupFile, WrittenFileIsValidXmlEvenWithControlCharactersInValues) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    fields.setText("EditFVPs_Setup", QString("pa") + QChar(1) + QChar(0xFFFF) + "ss]]>&<");
    fields.setText("EditFVUs_Setup", QStringLiteral("user 😀"));
    doc.openDocument();
    ASSERT_TRUE(doc.saveConnectionColumn());
    ASSERT_TRUE(doc.saveTransferColumn(1));
    QProcess lint;
    lint.start(xmllint, {"--noout", path()});
    ASSERT_TRUE(lint.waitForFinished(10000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    FormState again;
    SetupFieldRules againRules(again, SetupFormKind::SetupPages);
    againRules.installWithInitialValues();
    SetupDocument reader(again, records, SetupFormKind::SetupPages, path());
    ASSERT_TRUE(reader.loadConnectionColumn());
    EXPECT_EQ(again.text("EditFVPs_Setup"), "pass]]>&<");
    EXPECT_EQ(again.text("EditFVUs_Setup"), QStringLiteral("user 😀"));
}

// The old file is given mode 0644 and a hard link. After the save the link still shows the old
// content, so the save writes a new file and moves it into place rather than rewriting the old
// one. The new file has mode 0600, and exactly two files remain: the settings file and the link.
TEST_F(SetupFile, SaveReplacesTheFileWholeAndPrivately) {
    writeFile(path(), utf8Doc("<ConColumn><UserName>old</UserName></ConColumn>"));
    ::chmod(path().toLocal8Bit().constData(), 0644);
    // A second name for the old file: an in-place rewrite would change what it shows.
    const QString oldLink = dir.file("old-link.xml");
    ASSERT_EQ(::link(path().toLocal8Bit().constData(), oldLink.toLocal8Bit().constData()), 0);
    doc.openDocument();
    fields.setText("EditFVUs_Setup", "new");
    ASSERT_TRUE(doc.saveConnectionColumn());

    EXPECT_TRUE(readFile(oldLink).contains("<UserName>old</UserName>"));
    struct stat st {};
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    FormState again;
    SetupFieldRules againRules(again, SetupFormKind::SetupPages);
    againRules.installWithInitialValues();
    SetupDocument reader(again, records, SetupFormKind::SetupPages, path());
    ASSERT_TRUE(reader.loadConnectionColumn());
    EXPECT_EQ(again.text("EditFVUs_Setup"), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no temporary file left behind";
}

// The target's parent folder does not exist, so the save must return false and log exactly one
// line beginning with the fixed failure prefix. The typed password text must not appear in that
// line.
TEST_F(SetupFile, FailedWriteReturnsFalseAndLogsWithoutTheSecret) {
    fields.setText("EditFVPs_Setup", "hunter22");
    SetupDocument unwritable(fields, records, SetupFormKind::SetupPages,
                             dir.file("no-such-folder/FVSetup.xml"));
    LogCapture log;
    EXPECT_FALSE(unwritable.saveConnectionColumn());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Save Setup XML file failed! - E.Message = ", 0), 0u)
        << log.lines()[0];
    EXPECT_FALSE(log.contains("hunter22"));
}

// After both columns are loaded, a log line quoting the two stored passwords must come out with
// neither value in it. The log therefore leaves out values it has seen loaded as passwords.
TEST_F(SetupFile, LoadedPasswordsNeverReachTheLog) {
    writeFile(path(), utf8Doc("<ConColumn><Password>s3cr3t-pw</Password></ConColumn>"
                              "<NZBColumn><USENETPs>nntp-pw</USENETPs></NZBColumn>"));
    ASSERT_TRUE(doc.loadConnectionColumn());
    ASSERT_TRUE(doc.loadNzbColumn());
    LogCapture log;
    DebugLog::write("login with s3cr3t-pw and nntp-pw");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find("s3cr3t-pw"), std::string::npos);
    EXPECT_EQ(log.lines()[0].find("nntp-pw"), std::string::npos);
}

// The default path is the data folder string with the file name appended directly.
TEST_F(SetupFile, SettingsFilePathIsTheDataFoldersFile) {
    EXPECT_EQ(SetupDocument::defaultPath(), AppPaths::dataFolder() + "FVSetup.xml");
}

// A stand-alone window's document reads the connection column into its own fields, putting the
// local address into a plain edit rather than a combo, and has no auth method field. Saving writes
// Autorefresh last and leaves out the auth, version-check and WebDAV elements, while the local
// address is kept.
TEST_F(SetupFile, StandAloneConnectionColumnDropsTheElementsItDoesNotHave) {
    writeFile(path(),
              utf8Doc("<ConColumn><AuthMethod>1</AuthMethod><WebDavHttpPort>1</WebDavHttpPort>"
                      "<Autorefresh>30</Autorefresh><FVAddressLocal>10.0.0.9</FVAddressLocal>"
                      "</ConColumn>"));
    FormState window;
    SetupFieldRules windowRules(window, SetupFormKind::StandAlone);
    windowRules.installWithInitialValues();
    SetupDocument standAlone(window, records, SetupFormKind::StandAlone, path());
    standAlone.openDocument();
    EXPECT_EQ(window.text("EditAufresh_Setup"), "30");
    EXPECT_EQ(window.text("EditLocalIP_Setup"), "10.0.0.9");
    EXPECT_FALSE(window.has("ComboBox_AuthMethod_Setup"));
    ASSERT_TRUE(standAlone.saveConnectionColumn());
    pugi::xml_document xml;
    const QByteArray bytes = readFile(path());
    ASSERT_TRUE(xml.load_buffer(bytes.constData(), bytes.size()));
    const pugi::xml_node con = xml.child("root").child("ConColumn");
    EXPECT_TRUE(con.last_child().name() == std::string("Autorefresh"));
    for (const char* gone :
         {"AuthMethod", "AuthPort", "UpdateAtBegin", "WebDavHttpPort", "WebDavHttpsPort"})
        EXPECT_FALSE(con.child(gone)) << gone;
    EXPECT_STREQ(con.child("FVAddressLocal").text().get(), "10.0.0.9");
}

}  // namespace
}  // namespace fv
