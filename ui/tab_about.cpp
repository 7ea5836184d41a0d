#include "ui/tab_about.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/about_texts.h"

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
  webLabel = addLabel(tr("Web site: ") + QStringLiteral("<a href=\"%1\">%1</a>").arg(site.toHtmlEscaped()));
  webLabel->setTextFormat(Qt::RichText);
  webLabel->setOpenExternalLinks(true);

  const QString mail = QStringLiteral(HOLVIN_ABOUT_EMAIL);
  emailLabel = addLabel(tr("Email: ") +
                        QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail.toHtmlEscaped()));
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
