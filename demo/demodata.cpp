/*
 * Builds the demo collection in memory and writes it below a program directory. The constant
 * tables describe the entries; the small generators turn an entry into table files, JPEG pictures
 * and rules, and each result goes through one shared Writer that skips repeats and unchanged
 * files. For each entry the table file is built before its database line, because some lines hold
 * the CRC of exactly those bytes. The database files are written next, and the configuration last,
 * since it records their sizes as found on disk.
 */
#include "demodata.h"

#include <gsf/gsf.h>
#include <libdeflate.h>

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "core/atomicfile.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "matching/crc.h"

namespace tc::demo {

namespace {

// How the matching pass will know a demo table file.
enum class Known {
    // writeFamily computes this value from the generated bytes, so the entry leaves searchname
    // empty.
    Crc,         // by the CRC of its file: the database holds "$" + CRC
    // The text must occur in the file name, as "Deep Sea" does in "Deep Sea Diver (Gottlieb
    // 1968).vpx".
    SearchName,  // by a text contained in its file name
    // The entry still gets its database line and its pictures; only the table file is left out.
    NoFile,      // a database entry without a file in the demo
};

// One database entry together with what is needed to generate its files. The texts are joined with
// backslashes into one line and nothing is escaped, so no field may contain a backslash.
struct DemoTable {
    const char* name;
    const char* version;
    Known known;
    // Goes into the database line as it stands, except for Crc entries, where the computed CRC
    // replaces it.
    const char* searchname;  // search text, or an invented CRC for entries without a file
    const char* authors;
    const char* year;
    const char* company;
    const char* type;
    // The position counts: the first item is the screenshot and the later ones are flyers, whose
    // index is also the number painted on them. Versions that name the same picture share one
    // file.
    const char* pictures;  // screenshot/flyer1/flyer2/flyer3 as in the database
    // Only copied into the database line. The rules files come from the separate list of writes in
    // writeDemoCollection, so a changed name has to be changed there too.
    const char* rulesname;
    bool latest;
    // Empty for NoFile entries. A subdirectory, as in "Originals/Cosmic Carnival.vpx", is created
    // when the file is written.
    const char* file;  // file name inside the demo table directory (may hold a subdirectory)
};

// Visual Pinball tables: every company and type of the edit dialog's lists appears, some
// tables in several versions, "?" for what is not known yet and "-" for what does not apply.
const DemoTable kVpTables[] = {
    {"Space Ranger", "1.0", Known::Crc, "", "Mark Bellows", "1981", "Williams Electronics Inc.", "VPinMame",
     "SpaceRanger.jpg/SpaceRangerFlyer1.jpg/SpaceRangerFlyer2.jpg", "SpaceRanger", false,
     "Space Ranger v1.0.vpt"},
    {"Space Ranger", "1.1", Known::Crc, "", "Mark Bellows", "1981", "Williams Electronics Inc.", "VPinMame",
     "SpaceRanger.jpg/SpaceRangerFlyer1.jpg/SpaceRangerFlyer2.jpg", "SpaceRanger", false,
     "Space Ranger v1.1.vpx"},
    {"Space Ranger", "2.0", Known::Crc, "", "Mark Bellows, Tina Roth", "1981", "Williams Electronics Inc.",
     "VPinMame", "SpaceRanger2.jpg/SpaceRangerFlyer1.jpg/SpaceRangerFlyer2.jpg", "SpaceRanger", true,
     "Space Ranger v2.0.vpx"},
    {"Lucky Horseshoe", "1.0", Known::SearchName, "Lucky Horseshoe", "Gus Farrell", "1975",
     "Bally Manufacturing Corporation", "Historic", "LuckyHorseshoe.jpg/LuckyHorseshoeFlyer.jpg",
     "LuckyHorseshoe", true, "Lucky Horseshoe 1.0.vpt"},
    {"Neon Nights", "1.2", Known::NoFile, "$5E1C0A42", "Paula Krebs", "1989", "Data East USA Inc.",
     "VPinMame", "NeonNights.jpg", "NeonNights", false, ""},
    {"Neon Nights", "1.3", Known::Crc, "", "Paula Krebs", "1989", "Data East USA Inc.", "VPinMame",
     "NeonNights.jpg/NeonNightsFlyer.jpg", "NeonNights", true, "Neon Nights 1.3 FS.vpx"},
    {"Cosmic Carnival", "1.0", Known::SearchName, "Cosmic Carnival", "Oskar Lind", "2005", "-", "Original",
     "CosmicCarnival.jpg", "CosmicCarnival", true, "Originals/Cosmic Carnival.vpx"},
    {"Deep Sea Diver", "2.1", Known::SearchName, "Deep Sea", "Harold Quinn", "1968", "D. Gottlieb and Co.",
     "Historic", "DeepSeaDiver.jpg/DeepSeaDiverFlyer.jpg", "DeepSea", true,
     "Deep Sea Diver (Gottlieb 1968).vpx"},
    {"Turbo Garage", "1.0", Known::Crc, "", "Ines Moreau", "1980", "Stern Electronics Inc.", "VPinMame",
     "TurboGarage.jpg", "?", true, "Turbo Garage.vpx"},
    {"Castle Siege", "1.5", Known::SearchName, "Castle Siege", "Bram de Vries", "1978", "Atari Inc.",
     "Historic", "CastleSiege.jpg", "CastleSiege", true, "Castle Siege 1.5.vpx"},
    {"Prairie Gold", "1.0", Known::NoFile, "$0B7D33E1", "?", "1979", "Game Plan Inc.", "Historic",
     "PrairieGold.jpg", "?", true, ""},
    {"Starship Academy", "1.0", Known::Crc, "", "Lena Ohara", "1993",
     "Midway Mfg. Co., a subsidiary of WMS Industries, Inc.", "VPinMame", "StarshipAcademy.jpg",
     "StarshipAcademy", true, "Starship Academy.vpx"},
    {"Pixel Quest", "0.9", Known::SearchName, "Pixel Quest", "Sam Whitfield", "1992", "Epic Megagames",
     "Computer Game Remake", "PixelQuest.jpg", "-", true, "Pixel Quest beta 0.9.vpx"},
    {"Block Breaker Deluxe", "1.0", Known::NoFile, "Block Breaker", "Yuki Tanabe", "1986", "Taito",
     "Non Pinball Game", "BlockBreaker.jpg", "-", true, ""},
    {"Jungle Drums", "1.1", Known::SearchName, "Jungle Drums", "Carlo Bianchi", "1955", "Genco", "Historic",
     "JungleDrums.jpg", "?", true, "Jungle Drums.vpx"},
    {"Clockwork Circus", "1.0", Known::NoFile, "Clockwork Circus", "Oskar Lind", "2007", "-", "Original",
     "ClockworkCircus.jpg", "ClockworkCircus", true, ""},
    {"Alpine Rally", "1.0", Known::NoFile, "$9A0F6C15", "Jordi Puig", "1986", "Inder of Spain", "Historic",
     "?", "?", true, ""},
    {"Midnight Express", "1.0", Known::NoFile, "$2C4E8D70", "Victor Hale", "1995", "Sega/Data East",
     "VPinMame", "MidnightExpress.jpg", "MidnightExpress", false, ""},
    {"Midnight Express", "1.1", Known::Crc, "", "Victor Hale", "1995", "Sega/Data East", "VPinMame",
     "MidnightExpress.jpg/MidnightExpressFlyer.jpg", "MidnightExpress", true, "Midnight Express 1.1.vpx"},
    {"Wild Card", "1.0", Known::NoFile, "$7D21B9C4", "?", "1977", "Chicago Coin", "Historic", "?", "?", true,
     ""},
    {"Thunder Valley", "1.0", Known::NoFile, "$4F9E2A06", "Rosa Delgado", "1979", "Interflip of Spain",
     "Historic", "ThunderValley.jpg", "?", true, ""},
    {"Silver Comet", "2.0", Known::NoFile, "$C0FFEE11", "Abe Lincoln Jr.", "1951", "United", "Historic",
     "SilverComet.jpg", "-", true, ""},
    {"Lunar Lander", "1.0", Known::NoFile, "$ABCD1234", "Gus Farrell", "1982", "Tiger Electronics Inc.",
     "Computer Game Remake", "?", "?", true, ""},
    {"Big Top", "1.2", Known::NoFile, "$13579BDF", "Paula Krebs", "1964", "Mills Novelty Co.", "Historic",
     "?", "-", true, ""},
    {"Street Racer", "1.0", Known::NoFile, "$2468ACE0", "Ines Moreau", "1996", "Capcom", "VPinMame",
     "StreetRacer.jpg", "StreetRacer", true, ""},
    {"Iron Knight", "1.0", Known::NoFile, "$0F1E2D3C", "Bram de Vries", "1990", "Codemasters",
     "Computer Game Remake", "?", "?", true, ""},
    {"Aqua Marina", "1.0", Known::NoFile, "$5A5A5A5A", "Rosa Delgado", "1979", "Sonic of Spain", "Historic",
     "?", "?", true, ""},
    {"Rocket Park", "1.0", Known::NoFile, "$6B6B6B6B", "?", "1962", "JH Keeney and Co.", "Historic", "?", "?",
     true, ""},
    {"Dream Machine", "1.0", Known::NoFile, "$7C7C7C7C", "Lena Ohara", "1993", "Pinball Dreams",
     "Computer Game Remake", "?", "?", true, ""},
    {"Ace of Spades", "1.0", Known::NoFile, "$8D8D8D8D", "?", "1948", "Ace Novelty", "Historic", "?", "?",
     true, ""},
    {"Star Gazer", "1.0", Known::NoFile, "$9E9E9E9E", "Sam Whitfield", "1981", "Astro Games", "Historic", "?",
     "?", true, ""},
    {"Bumper Bash", "1.0", Known::NoFile, "$AFAFAFAF", "Tina Roth", "2004", "Beverator", "Original", "?", "?",
     true, ""},
    {"Fire Drill", "1.0", Known::NoFile, "$B0B0B0B0", "?", "1991", "Digital Illusions",
     "Computer Game Remake", "?", "?", true, ""},
    {"Gold Rush", "1.0", Known::NoFile, "$C1C1C1C1", "Jordi Puig", "1971", "Peo Manufacturing", "Historic",
     "?", "?", true, ""},
};

// Future Pinball tables.
const DemoTable kFpTables[] = {
    {"Robo Arena", "1.0", Known::Crc, "", "Nadia Petrova", "2006", "-", "Original", "RoboArena.jpg",
     "RoboArena", true, "Robo Arena.fpt"},
    {"Dragon Tower", "1.2", Known::SearchName, "Dragon Tower", "Kenji Mori", "2007", "-", "Original",
     "DragonTower.jpg", "DragonTower", true, "Dragon Tower v1.2.fpt"},
    {"Dragon Tower", "1.0", Known::NoFile, "$D1D1D1D1", "Kenji Mori", "2006", "-", "Original",
     "DragonTower.jpg", "DragonTower", false, ""},
    {"Haunted Harbour", "1.0", Known::NoFile, "$E2E2E2E2", "Nadia Petrova", "2008", "-", "Original", "?", "?",
     true, ""},
    {"Desert Storm Racer", "1.0", Known::NoFile, "$F3F3F3F3", "?", "1994", "Williams Electronics Inc.",
     "Historic", "?", "?", true, ""},
    {"Comet Chaser", "2.0", Known::NoFile, "$0A0A0B0B", "Hugo Brandt", "2005", "-", "Original", "?", "-",
     true, ""},
};

// Table files the database does not know: the matching pass reads their table information.
struct UnknownTable {
    // The name also selects the format, because familyOfTableFile decides from it which generator
    // is used.
    const char* file;
    const char* name;  // empty: the file has no table information at all
    const char* author;
    const char* version;
    // Used for Visual Pinball files only; the Future Pinball generator takes no picture.
    bool withScreenshot;
};

// These entries produce files but no database lines. Between them they cover a file with full
// information and a picture, one without information and one with an upper-case extension.
const UnknownTable kUnknownTables[] = {
    {"Garage Band Blues.vpx", "Garage Band Blues", "Milo Sanders", "0.8", true},
    {"Untitled Table.vpt", "", "", "", false},
    {"Ghost Ship.FPT", "Ghost Ship", "Hugo Brandt", "1.0", false},
};

// ---- files -----------------------------------------------------------------------------

struct Writer {
    // Must end with "/", because relative names are appended to it directly.
    std::string programDir;
    DemoSummary summary;
    std::set<std::string> done;  // media shared by several versions are written once

    // Writes content to programDir + relative unless that name was already handled in this run or
    // the file on disk is the same. Parent directories are created as needed.
    void write(const std::string& relative, const std::string& content) {
        // The first content for a name wins. Space Ranger 1.0 and 1.1 both ask for
        // SpaceRanger.jpg, and the second request ends here without touching the disk.
        if (!done.insert(relative).second) return;
        const std::string path = programDir + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string existing;
        // An identical file keeps its date and is not counted, so a second run over unchanged data
        // leaves filesWritten lower. A file that cannot be read counts as different and is
        // written.
        if (readFileBytes(path, existing) && existing == content) return;
        writeFileAtomic(path, content);
        ++summary.filesWritten;
    }
};

// The 32-bit FNV-1a hash. It gives the same number for the same text in each run, which std::hash
// does not promise, so pictures keep their colours and positions between runs.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    // The unsigned char keeps bytes above 127 from being sign-extended before the exclusive or.
    // The product wraps modulo 2 to the power of 32, as the hash requires.
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// The text picks the hue from 0 to 359, while saturation stays at 160 and the caller sets the
// lightness, both on Qt's scale of 0 to 255. Captions are white, so the callers pass low values
// from 25 to 70.
QColor colourOf(const std::string& text, int lightness) {
    return QColor::fromHsl(static_cast<int>(hashOf(text) % 360), 160, lightness);
}

std::string jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saving fails when Qt finds no handler for the format, for example when the plugin is not
    // installed. The exception stops the whole run instead of leaving empty picture files.
    if (!image.save(&buffer, "JPG", 90)) throw std::runtime_error("the JPEG image plugin of Qt is missing");
    // Copies by length, so the zero bytes inside the JPEG data are kept.
    return bytes.toStdString();
}

// Draws the text twice, first as a half-transparent black shadow three pixels down and to the
// right, then in white on top. The font and pen stay changed on the painter afterwards.
void drawCaption(QPainter& painter, const QRect& area, const QString& text, int pixelSize) {
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 160));
    painter.drawText(area.translated(3, 3), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// A playfield seen from above, with the table's name across it.
std::string screenshotJpeg(const std::string& name, const std::string& subtitle) {
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient field(0, 0, 0, 480);
    field.setColorAt(0, colourOf(name, 70));
    // The added "x" gives the lower end a hash of its own, so the gradient usually runs between
    // two different hues.
    field.setColorAt(1, colourOf(name + "x", 25));
    painter.fillRect(image.rect(), field);
    const std::uint32_t h = hashOf(name);
    for (int i = 0; i < 3; ++i) {
        // Each circle takes six bits of the hash, shifted by four per step, so its height lies
        // between 150 and 213. With h = 0xABC the offsets are 60, 43 and 10, giving heights 210,
        // 193 and 160. With a radius of 32 the circles end above the caption, which starts at 250.
        QPointF centre(200 + 120 * i, 150 + ((h >> (i * 4)) & 63));
        QRadialGradient bumper(centre, 34);
        bumper.setColorAt(0, Qt::white);
        bumper.setColorAt(1, colourOf(name + std::to_string(i), 50));
        painter.setBrush(bumper);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(centre, 32, 32);
    }
    painter.setBrush(QColor(240, 240, 240));
    painter.setPen(QPen(QColor(200, 20, 20), 3));
    // The two bars span 190 to 300 and 340 to 450, so the gap of 40 pixels is centred on the
    // middle of the image at 320.
    painter.drawRoundedRect(QRectF(190, 420, 110, 18), 9, 9);
    painter.drawRoundedRect(QRectF(340, 420, 110, 18), 9, 9);
    drawCaption(painter, QRect(20, 250, 600, 90), QString::fromStdString(displayText(name)), 48);
    drawCaption(painter, QRect(20, 330, 600, 40), QString::fromStdString(displayText(subtitle)), 22);
    // The painter has to let go of the image before it is encoded; drawing must be complete at
    // that point.
    painter.end();
    return jpegBytes(image);
}

// A portrait sales flyer.
std::string flyerJpeg(const std::string& name, const std::string& company, const std::string& year,
                      int number) {
    QImage image(420, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The number is part of the hashed text, so flyers 1 and 2 of the same table get separately
    // chosen background colours.
    painter.fillRect(image.rect(), colourOf(name + "flyer" + std::to_string(number), 40));
    painter.setPen(QPen(Qt::white, 6));
    painter.drawRect(image.rect().adjusted(12, 12, -12, -12));
    drawCaption(painter, QRect(30, 120, 360, 200), QString::fromStdString(displayText(name)), 46);
    drawCaption(
        painter, QRect(30, 360, 360, 120),
        QString::fromStdString(displayText(company + " " + year)) + "\nFlyer " + QString::number(number), 20);
    painter.end();
    return jpegBytes(image);
}

// A rules card as a picture.
std::string rulesJpeg(const std::string& name, const std::vector<std::string>& lines) {
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 235));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(20, 30, 560, 60), Qt::AlignCenter,
                     QString::fromStdString(displayText(name + " Rules")));
    font.setPixelSize(20);
    font.setBold(false);
    painter.setFont(font);
    int y = 130;
    // Each line gets a fixed row of 60 pixels, enough for wrapped text at this size. The five
    // lines start at 130, 190, 250, 310 and 370; eleven rows would fit before the card ends at
    // 800.
    for (const std::string& line : lines) {
        painter.drawText(QRect(40, y, 520, 60), Qt::AlignLeft | Qt::TextWordWrap,
                         QString::fromStdString(line));
        y += 60;
    }
    painter.end();
    return jpegBytes(image);
}

// The one source of the rules for the text, RTF and picture forms, so a change here shows up in
// all three.
std::vector<std::string> rulesLines(const std::string& name) {
    return {"Light the three bumpers to open the " + name + " mode.",
            "Spell the top lanes to advance the bonus multiplier (up to 5x).",
            "Both ramps in a row light the extra ball.",
            "The left outlane kickback is lit at the start of each ball.",
            "Complete every mode to start the wizard round."};
}

// The line ends are CRLF. The result is used both as a rules file and as the TableRules stream
// inside a Visual Pinball table, so editing it also changes the CRC of those tables.
std::string rulesText(const std::string& name) {
    std::string text = name + " - Rules\r\n\r\n";
    for (const std::string& line : rulesLines(name)) text += "- " + line + "\r\n";
    return text;
}

// The name is inserted without RTF escaping, so it must not contain backslashes or braces. The
// group opened at the start is closed by the brace in the return line.
std::string rulesRtf(const std::string& name) {
    std::string text =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs28{\\b " + name + " Rules}\\par\\fs22\\par ";
    for (const std::string& line : rulesLines(name)) text += "\\bullet  " + line + "\\par ";
    return text + "}\r\n";
}

// Converts to UTF-16 with the low byte first, without a byte order mark or a terminating zero. "A"
// becomes 41 00. QString already holds UTF-16 units, so a character outside the basic plane comes
// out as its two surrogates.
std::string utf16le(const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    std::string bytes;
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// ---- compound files --------------------------------------------------------------------

struct Stream {
    std::string name;
    std::string bytes;
};

// One level only: a storage holds streams and no further storages.
struct Storage {
    std::string name;
    std::vector<Stream> streams;
};

// Adds one stream to an open storage. It must be closed before its parent, and the reference
// returned by the create call is released here.
void writeStream(GsfOutfile* parent, const Stream& stream) {
    GsfOutput* child = gsf_outfile_new_child(parent, stream.name.c_str(), FALSE);
    if (!child) throw std::runtime_error("cannot create the stream " + stream.name);
    gsf_output_write(child, stream.bytes.size(), reinterpret_cast<const guint8*>(stream.bytes.data()));
    gsf_output_close(child);
    g_object_unref(child);
}

// A structured-storage file with the given storages of streams, in memory.
std::string compoundFile(const std::vector<Storage>& storages) {
    // The order matters from here on: each stream and storage is closed before the root, and the
    // root before the bytes are read, because closing the root completes the file structure in the
    // memory output.
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    for (const Storage& storage : storages) {
        // TRUE asks for a directory, which is a storage in this format; writeStream passes FALSE
        // to get a stream.
        GsfOutput* dir = gsf_outfile_new_child(root, storage.name.c_str(), TRUE);
        if (!dir) throw std::runtime_error("cannot create the storage " + storage.name);
        for (const Stream& stream : storage.streams) writeStream(GSF_OUTFILE(dir), stream);
        gsf_output_close(dir);
        g_object_unref(dir);
    }
    gsf_output_close(GSF_OUTPUT(root));
    // Closing the root may have closed the memory output already, so it is closed here only if it
    // is still open.
    if (!gsf_output_is_closed(memory)) gsf_output_close(memory);
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // The pointer refers to a buffer owned by the memory output, so the bytes are copied before
    // the references are released.
    std::string bytes(reinterpret_cast<const char*>(data), static_cast<std::size_t>(gsf_output_size(memory)));
    g_object_unref(root);
    g_object_unref(memory);
    return bytes;
}

// Writes the value as four bytes, lowest first, whatever the byte order of the machine. 600, which
// is 0x258, becomes 58 02 00 00.
std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A Visual Pinball table: the table information storage and some game data. The invented
// authors have no e-mail address or web site.
std::string vpTableFile(const std::string& name, const std::string& author, const std::string& version,
                        const std::string& year, const std::string& screenshotJpg, bool withInfo) {
    std::vector<Storage> storages;
    // This storage is present even without table information, so such a file is still a valid
    // compound file, just without "TableInfo". The version text does not appear here.
    storages.push_back(
        {"GameStg",
         {{"Version", le32(600)}, {"GameData", "demo playfield of " + name + std::string(2048, '\x5A')}}});
    // The version text in this storage is what makes the bytes, and with them the CRC, of Space
    // Ranger 1.0 and 1.1 differ, since name, author and year are the same.
    if (withInfo) {
        Storage info{
            "TableInfo",
            {{"TableName", utf16le(name)},
             {"AuthorName", utf16le(author)},
             {"TableVersion", utf16le(version)},
             {"ReleaseDate", utf16le("01.06." + year)},
             {"TableBlurb", utf16le("A demo table of the Tablecrate demo collection.")},
             {"TableDescription", utf16le(name + " is an invented table.\r\nIt shows how Tablecrate reads "
                                                 "the table information stored in a table file.")},
             {"TableRules", utf16le(rulesText(name))},
             {"DemoCabinet", utf16le("Standard widebody")}}};
        // Without a picture the stream is left out altogether instead of being written empty. The
        // JPEG bytes go in as they are, unlike the texts, which are UTF-16.
        if (!screenshotJpg.empty()) info.streams.push_back({"Screenshot", screenshotJpg});
        storages.push_back(info);
    }
    return compoundFile(storages);
}

// A string is its length in bytes followed by the bytes, with no terminator. "1.0" becomes 03 00
// 00 00 and three characters, seven bytes in all.
std::string fpString(const std::string& text) { return le32(static_cast<std::uint32_t>(text.size())) + text; }

// The length counts the four bytes of the tag and the data, but not itself. The string "1.0" takes
// seven bytes, so its chunk starts with the length 11 and is 15 bytes long.
std::string fpChunk(std::uint32_t tag, const std::string& data) {
    return le32(static_cast<std::uint32_t>(data.size() + 4)) + le32(tag) + data;
}

// A Future Pinball table: the "Table Data" stream of tagged chunks.
std::string fpTableFile(const std::string& name, const std::string& author, const std::string& version) {
    std::string data;
    data += fpChunk(0xB1ABB6ACu, fpString(name));
    data += fpChunk(0xAABEB6ACu, fpString(author));
    data += fpChunk(0xBAA9B6ACu, fpString(version));
    data += fpChunk(0xBBADB6ACu, fpString("2006-05-01"));
    data += fpChunk(0xBABBB6ACu, fpString(name + ", an invented Future Pinball table."));
    data += fpChunk(0x12345678u, std::string(64, '\x11'));  // a chunk no reader knows
    // A length of zero with no tag after it closes the sequence of chunks.
    data += le32(0);
    return compoundFile({{"Future Pinball", {{"Table Data", data}}}});
}

// Takes the CRC-32 over the complete file contents, starting from 0. It must be given the same
// bytes that are written to disk, or the database entry will not match its file.
std::string crcTextOf(const std::string& bytes) {
    return crcText(static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), bytes.size())));
}

// Splits at "/" and keeps empty items, so the positions stay true. "a.jpg/b.jpg" gives two items,
// and an empty text gives one empty item; callers may therefore use the first item without a
// check.
std::vector<std::string> splitPictures(const std::string& pictures) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type slash = pictures.find('/', start);
        items.push_back(
            pictures.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        // The last item has no slash after it, so the loop ends only after that item has been
        // stored.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return items;
}

// True for the values that stand for no picture: empty, not known yet and not applicable. No file
// is written for them.
bool isMarker(const std::string& value) { return value.empty() || value == "?" || value == "-"; }

// Joins the ten columns with backslashes. The search text is passed in separately because for Crc
// entries it differs from the one in the table.
std::string databaseLine(const DemoTable& table, const std::string& searchname, bool vp) {
    std::string line = std::string(table.name) + "\\" + table.version + "\\" + searchname + "\\" +
                       table.authors + "\\" + table.year + "\\" + table.company + "\\" + table.type + "\\" +
                       table.pictures + "\\" + table.rulesname + "\\" + (table.latest ? "y" : "n");
    // Visual Pinball lines carry the administrator's mark column and a closing separator.
    if (vp) line += "\\\\";
    return line;
}

}  // namespace

std::vector<std::string> demoConfigurationLines(const std::string& programDir, const std::string& playerPath,
                                                long long vpDatSize, long long fpDatSize) {
    // Paths inside the program directory are written as "./" + the rest: a copy of the
    // directory plays and scans its own files.
    const bool playerInside = playerPath.compare(0, programDir.size(), programDir) == 0;
    // The sizes are passed in by the caller, so the database files must have their final content
    // before this is called.
    return {"302",
            "VPPath: " + (playerInside ? "./" + playerPath.substr(programDir.size()) : playerPath),
            "FPPath: ",
            "TableDirs:",
            std::string("./") + kDemoTableDir,
            "###",
            "DisplayType: 2",
            "KillPPAfterPlay: 1",
            "SearchDirsRecursively: 0",
            "AdditionalFlyersDir: ",
            "AdditionalRulesDir: ",
            "ShowFilePath: 0",
            "SuppressAutoExtraction: 0",
            "VPDatFileSize: " + std::to_string(vpDatSize),
            "FPDatFileSize: " + std::to_string(fpDatSize),
            "FontSize: 10",
            "FontColor: -16777208",
            "FontName: DejaVu Sans",
            "FontIsBold: 0",
            "FontIsItalic: 0",
            "FontIsUnderline: 0",
            "FontIsStrikeOut: 0",
            "EmailSupport: 0",
            "EmailAddress: ",
            "SMTPServer: ",
            "SMTPPort: 25",
            "EmailAccountType: None",
            "EmailAccount: ",
            "EmailPassword: "};
}

DemoSummary writeDemoCollection(const std::string& programDir, const std::string& playerPath) {
    // The library has to be initialised before the first compound file is built.
    gsf_init();
    Writer out{programDir, {}, {}};
    const std::string tableDir = kDemoTableDir;

    // Handles one family of tables and appends one database line per entry to lines. The parameter
    // is generic because the two arrays have different lengths and so different types. The flag vp
    // selects the directories, the file format and the line format.
    auto writeFamily = [&](const auto& tables, bool vp, std::vector<std::string>& lines) {
        const std::string screenshots = vp ? "Screenshots/" : "FPScreenshots/";
        const std::string flyers = vp ? "Flyers/" : "FPFlyers/";
        const std::string rules = vp ? "Rules/" : "FPRules/";
        for (const DemoTable& table : tables) {
            std::string searchname = table.searchname;
            if (table.known != Known::NoFile && table.file[0] != '\0') {
                const std::string bytes =
                    vp ? vpTableFile(table.name, table.authors, table.version, table.year, "", true)
                       : fpTableFile(table.name, table.authors, table.version);
                out.write(tableDir + table.file, bytes);
                // The path is listed whether or not the file had to be rewritten, so this list can
                // be longer than the count of written files suggests.
                out.summary.tableFiles.push_back(programDir + tableDir + table.file);
                if (table.known == Known::Crc) {
                    // Computed from the same bytes that were just handed to the writer, so it has
                    // to come before databaseLine.
                    searchname = crcTextOf(bytes);
                    out.summary.crcFiles.push_back(programDir + tableDir + table.file);
                }
            }
            lines.push_back(databaseLine(table, searchname, vp));

            // Pictures: the screenshot beside the program, flyers beside the program (one
            // beside its table, which is looked at first).
            const std::vector<std::string> pictures = splitPictures(table.pictures);
            // Jungle Drums keeps its screenshot beside its table only.
            const bool screenshotBesideTable = pictures[0] == "JungleDrums.jpg";
            // A company of "-" would read badly under the title, so the subtitle then says
            // "Original table" and the year, for example "Original table 2005".
            if (!isMarker(pictures[0]) && !screenshotBesideTable)
                out.write(screenshots + pictures[0],
                          screenshotJpeg(table.name,
                                         std::string(table.company == std::string("-") ? "Original table"
                                                                                       : table.company) +
                                             " " + table.year));
            // Starts at 1 because item 0 is the screenshot. The index becomes the number on the
            // flyer, so SpaceRangerFlyer2.jpg shows "Flyer 2".
            for (std::size_t k = 1; k < pictures.size(); ++k) {
                if (isMarker(pictures[k])) continue;
                const bool besideTable = pictures[k] == "LuckyHorseshoeFlyer.jpg";
                out.write((besideTable ? tableDir : flyers) + pictures[k],
                          flyerJpeg(table.name, table.company, table.year, static_cast<int>(k)));
            }
        }
    };

    std::vector<std::string> vpLines;
    std::vector<std::string> fpLines;
    writeFamily(kVpTables, true, vpLines);
    writeFamily(kFpTables, false, fpLines);
    // Counts database lines, including those of entries without a table file.
    out.summary.vpEntries = static_cast<int>(vpLines.size());
    out.summary.fpEntries = static_cast<int>(fpLines.size());

    // Rules in each of the three forms, and one in a table directory.
    out.write("Rules/SpaceRanger.txt", rulesText("Space Ranger"));
    out.write("Rules/NeonNights.rtf", rulesRtf("Neon Nights"));
    out.write("Rules/CastleSiege rules.jpg", rulesJpeg("Castle Siege", rulesLines("Castle Siege")));
    out.write("Rules/LuckyHorseshoe.txt", rulesText("Lucky Horseshoe"));
    out.write("Rules/StarshipAcademy.rtf", rulesRtf("Starship Academy"));
    out.write("Rules/MidnightExpress.txt", rulesText("Midnight Express"));
    // Lies in the same subdirectory as its table, "Originals/Cosmic Carnival.vpx".
    out.write(tableDir + "Originals/CosmicCarnival rules.txt", rulesText("Cosmic Carnival"));
    out.write("Rules/DeepSea.jpg", rulesJpeg("Deep Sea Diver", rulesLines("Deep Sea Diver")));
    out.write("FPRules/RoboArena.txt", rulesText("Robo Arena"));
    out.write("FPRules/DragonTower.rtf", rulesRtf("Dragon Tower"));
    // A screenshot that lies beside its table only.
    out.write(tableDir + "JungleDrums.jpg", screenshotJpeg("Jungle Drums", "Genco 1955"));

    // Files the database does not know.
    for (const UnknownTable& table : kUnknownTables) {
        const std::string file = table.file;
        // The family is taken from the file name, as UnknownTable has no field for it.
        const bool fp = familyOfTableFile(file) == Family::FuturePinball;
        std::string bytes;
        if (fp) {
            bytes = fpTableFile(table.name, table.author, table.version);
        } else {
            const std::string shot =
                table.withScreenshot ? screenshotJpeg(table.name, "from the table file") : "";
            // An empty name turns the table information off, so "Untitled Table.vpt" holds only
            // its game data. The year is the same fixed value for each of these files.
            bytes = vpTableFile(table.name, table.author, table.version, "2010", shot, table.name[0] != '\0');
        }
        out.write(tableDir + file, bytes);
        out.summary.tableFiles.push_back(programDir + tableDir + file);
    }

    // Both database files must be on disk before the configuration below, which asks the file
    // system for their sizes.
    out.write("Tablecrate.dat", joinLinesCrlf(vpLines));
    out.write("Tablecrate.FPdat", joinLinesCrlf(fpLines));

    // A configuration only where the user has none yet.
    if (!std::filesystem::exists(programDir + "TablecrateConfigs.ini") &&
        !std::filesystem::exists(programDir + "Tablecrate1.ini")) {
        // Reached only when neither configuration file exists; one of them is enough to leave both
        // alone. The sizes are read from disk, so they are right even when the writer found the
        // files unchanged and skipped them.
        const auto vpSize = static_cast<long long>(std::filesystem::file_size(programDir + "Tablecrate.dat"));
        const auto fpSize =
            static_cast<long long>(std::filesystem::file_size(programDir + "Tablecrate.FPdat"));
        out.write("Tablecrate1.ini",
                  joinLinesCrlf(demoConfigurationLines(programDir, playerPath, vpSize, fpSize)));
        out.write("TablecrateConfigs.ini", joinLinesCrlf({"Demo Collection"}));
    }
    return out.summary;
}

}  // namespace tc::demo
