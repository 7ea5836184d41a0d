#include "ui/tab_about.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/about_texts.h"
#include "ui/installed_files.h"

namespace {

// Links to files of the documentation folder, shown by their names; names
// alone (no link) when the folder was not found.
QString localLinks(const QString& docs, const QStringList& names) {
  QStringList links;
  for (const QString& name : names) {
    if (docs.isEmpty()) {
      links << name.toHtmlEscaped();
      continue;
    }
    const QString url = QUrl::fromLocalFile(docs + QLatin1Char('/') + name).toString(QUrl::FullyEncoded);
    links << QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), name.toHtmlEscaped());
  }
  return links.join(QStringLiteral(", "));
}

}  // namespace

TabAbout::TabAbout(QWidget* parent) : QWidget(parent) {
  mainLayout = new QVBoxLayout(this);
  groupBox = new QGroupBox(tr("Brimsel Cartridge Driver/Dumper"), this);
  groupLayout = new QVBoxLayout(groupBox);

  auto addLabel = [this](const QString& text) {
    auto* label = new QLabel(text, groupBox);
    groupLayout->addWidget(label);
    return label;
  };

  creditsLabel = addLabel(tr(HOLVIN_ABOUT_SCRIPT_ENGINE_CREDIT "\n\n" HOLVIN_ABOUT_TOOLKIT_CREDIT));
  nameLabel = addLabel(tr(HOLVIN_ABOUT_NAME_LINE));
  copyrightLabel = addLabel(QString::fromUtf8(HOLVIN_ABOUT_COPYRIGHT));

  const QString site = QStringLiteral(HOLVIN_ABOUT_WEB_SITE);
  const QString mail = QStringLiteral(HOLVIN_ABOUT_EMAIL);
  const QString docs = documentationDir(QCoreApplication::applicationDirPath());
  // A build for a maker with a web site and a support address shows them;
  // otherwise these lines lead to the README and the guides installed with
  // the program.
  if (!site.isEmpty()) {
    webLabel = addLabel(tr("Web site: ") + QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
  } else {
    webLabel = addLabel(tr("Read me: ") + localLinks(docs, {QStringLiteral("README.md")}));
  }
  webLabel->setTextFormat(Qt::RichText);
  webLabel->setOpenExternalLinks(true);

  if (!mail.isEmpty()) {
    emailLabel = addLabel(tr("Email: ") +
                          QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail.toHtmlEscaped()));
  } else {
    QStringList guides;
    if (!docs.isEmpty()) {
      for (const QString& name : QDir(docs + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        guides << QStringLiteral("docs/") + name;
    }
    emailLabel = addLabel(tr("Guides: ") + localLinks(docs, guides));
  }
  emailLabel->setTextFormat(Qt::RichText);
  emailLabel->setOpenExternalLinks(true);

  descriptionLabel = addLabel(
      tr("This program and device, called set, enables to:\n"
         "- make game backups from owned cartridges and play them on PC,\n"
         "- transfer game saves between cartridge and PC,\n"
         "- test written by yourself games directly on console \n"
         "  (rewritable cartridge required).\n"));

  mainLayout->addWidget(groupBox);
}
