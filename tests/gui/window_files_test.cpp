// The window's own files broken in the ways files break: cut short, of the wrong types, behind a
// byte-order mark, nested a thousand deep. The window refuses to start with one message naming
// the file and the place, and leaves the file as it was.
#include <QtTest>

#include <filesystem>
#include <string>

#include "support/working_folder.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "window/window_files.hpp"

using pebble::gui::WindowFiles;

namespace {

// Unclosed depth is what matters: the reader gives up on the way in, so the closing brackets only
// keep the text valid JSON apart from its depth.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Copies the characters one for one into bytes and adds no line ending, so the columns in the
// expected messages can be counted straight from the literals.
void write_text(const std::filesystem::path& path, const std::string& text) {
    pebble::write_whole_file(path, pebble::Bytes(text.begin(), text.end()));
}

std::string read_text(const std::filesystem::path& path) {
    const pebble::Bytes bytes = pebble::read_whole_file(path);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the one of the same name without `_data` and runs that one once
    // per row. The column names and types here must match its QFETCH lines.
    void broken_file_is_named_with_its_place_and_left_alone_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const char* options = "Data/options.json";
        const char* custom = "Data/custom.json";
        // The text is 33 characters long and ends inside a key, so the error is placed at column
        // 34, one past the last character.
        QTest::newRow("options cut short")
            << options << QByteArray("{\"ISO Path\": \"melee.iso\", \"Output")
            << "Data/options.json is not valid JSON at line 1, column 34: expected a text in double quotes, but found "
               "a text without its closing quote";
        QTest::newRow("options of the wrong type")
            << options << QByteArray("[1, 2]") << "Data/options.json holds no JSON object";
        // The spelling is valid JSON, but 3E315 is beyond the range of a double (about 1.8E308).
        // The place given is where the number starts.
        QTest::newRow("options with a number too large")
            << options << QByteArray("3E315")
            << "Data/options.json is not valid JSON at line 1, column 1: a number too large to hold";
        // Sixty-four brackets are allowed, so the 65th, at column 65, is the one refused.
        QTest::newRow("options nested deep")
            << options << QByteArray::fromStdString(nested(1000))
            << "Data/options.json is not valid JSON at line 1, column 65: it nests deeper than 64 levels";
        QTest::newRow("catalogue cut short")
            << custom << QByteArray("{\"A\": {\"Commands\": \"/x/\"")
            << "Data/custom.json is not valid JSON at line 1, column 25: expected a closing brace }, but found the "
               "end of the file";
        QTest::newRow("catalogue entry of the wrong type")
            << custom << QByteArray("{\"A\": {\"Commands\": 5}}")
            << "Data/custom.json: the flag \"A\": \"Commands\" is not text";
        // The outer brace already takes one level and the text before the brackets takes six
        // columns. The 64th bracket is therefore level 65 and stands at column 6 + 64 = 70.
        QTest::newRow("catalogue nested deep")
            << custom << QByteArray::fromStdString("{\"A\": " + nested(1000) + "}")
            << "Data/custom.json is not valid JSON at line 1, column 70: it nests deeper than 64 levels";
    }

    void broken_file_is_named_with_its_place_and_left_alone() {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const pebble::test::WorkingFolder folder;
        write_text(file.toStdString(), text.toStdString());
        // Stays empty if nothing is thrown, so a file that is wrongly accepted fails the
        // comparison with the message below.
        std::string thrown;
        try {
            (void)WindowFiles::read();
        } catch (const pebble::Error& error) {
            thrown = error.what();
        }
        QCOMPARE(QString::fromStdString(thrown), message);
        // Compared after the refusal, so a reader that repaired, replaced or emptied the broken
        // file would be caught here.
        QCOMPARE(read_text(file.toStdString()), text.toStdString());
    }

    // A byte-order mark before otherwise good text is no reason to refuse the file.
    void byte_order_mark_is_read_past() {
        const pebble::test::WorkingFolder folder;
        for (const char* file : {"Data/options.json", "Data/standard.json"}) {
            const std::string text = read_text(file);
            // These three bytes are the UTF-8 form of the byte-order mark. The rest of each file
            // stays as the folder provided it.
            write_text(file, "\xEF\xBB\xBF" + text);
        }
        const WindowFiles files = WindowFiles::read();
        QCOMPARE(files.options.iso_path(), pebble::gui::Options::read("Data/options.json").iso_path());
        // A mark that made the catalogue read as empty, without any error, would be caught here.
        QVERIFY(!files.catalogues.standard.flags().empty());
    }
};

// The class with Q_OBJECT lives in a source file and not in a header, so the generated moc code
// has to be included here, after the class.
QTEST_MAIN(WindowFilesTest)
#include "window_files_test.moc"
