// What the program finds of the files installed with it: the catalogue of
// the user's language, the documentation, and the About page's links to it.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/installed_files.h"
#include "ui/tab_about.h"
#include "ui/translation_choice.h"

namespace {

void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

class InstalledFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // A catalogue beside the program decides as always; otherwise the first
  // of the user's languages that the program knows, English meaning none.
  void catalogueByLanguage_data() {
    QTest::addColumn<QStringList>("besideProgram");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("chosen");  // "beside/…", "installed/…" or empty
    const QStringList both{"hv3_chs.qm", "hv3_jpn.qm"};
    QTest::newRow("Japanese session") << QStringList{} << both << QStringList{"ja-JP"} << "installed/hv3_jpn.qm";
    QTest::newRow("Chinese session") << QStringList{} << both << QStringList{"zh-Hans-CN", "zh-CN"}
                                     << "installed/hv3_chs.qm";
    QTest::newRow("Taiwanese session takes Chinese") << QStringList{} << both << QStringList{"zh_TW"}
                                                     << "installed/hv3_chs.qm";
    QTest::newRow("English session") << QStringList{} << both << QStringList{"en-US", "ja-JP"} << "";
    QTest::newRow("unknown language skipped") << QStringList{} << both << QStringList{"fr-FR", "ja"}
                                              << "installed/hv3_jpn.qm";
    QTest::newRow("only the language code counts") << QStringList{} << both << QStringList{"jam-JM"} << "";
    QTest::newRow("missing catalogue skipped") << QStringList{} << QStringList{"hv3_jpn.qm"}
                                               << QStringList{"zh-CN", "ja-JP"} << "installed/hv3_jpn.qm";
    QTest::newRow("no languages") << QStringList{} << both << QStringList{} << "";
    QTest::newRow("beside the program wins") << QStringList{"hv3_jpn.qm"} << both << QStringList{"zh-CN"}
                                             << "beside/hv3_jpn.qm";
  }
  void catalogueByLanguage() {
    QFETCH(QStringList, besideProgram);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, languages);
    QFETCH(QString, chosen);
    QTemporaryDir root;
    const QString beside = root.filePath("beside"), catalogues = root.filePath("installed");
    QDir().mkpath(beside);
    for (const QString& name : besideProgram) touch(beside + "/" + name);
    for (const QString& name : installed) touch(catalogues + "/" + name);
    QCOMPARE(chooseCatalogue(beside, catalogues, languages), chosen.isEmpty() ? QString() : root.filePath(chosen));
  }

  // Installed, the program lives in <prefix>/lib/holvin and finds the rest
  // under <prefix>/share; the documentation falls back to the source tree.
  void installedFolders() {
    QTemporaryDir prefix;
    const QString program = prefix.filePath("lib/holvin");
    QDir().mkpath(program);
    QCOMPARE(installedCatalogueDir(program), prefix.filePath("share/holvin/translations"));
    QVERIFY(QFile::exists(documentationDir(program) + "/README.md"));
    QVERIFY(documentationDir(program) != prefix.filePath("share/doc/holvin"));
    touch(prefix.filePath("share/doc/holvin/README.md"));
    QCOMPARE(documentationDir(program), prefix.filePath("share/doc/holvin"));
  }

  // Every link of the About page opens a local file that exists.
  void aboutLinksLeadToFiles() {
    TabAbout page;
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    QStringList files;
    for (QLabel* label : {page.webLabel, page.emailLabel}) {
      for (auto it = href.globalMatch(label->text()); it.hasNext();) {
        const QUrl url(it.next().captured(1));
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        QVERIFY2(QFile::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
        files << QFileInfo(url.toLocalFile()).fileName();
      }
    }
    QVERIFY(files.contains("README.md"));
    QVERIFY(files.contains("mapper-scripts.md"));
  }
};

QTEST_MAIN(InstalledFilesTest)
#include "test_installed_files.moc"
