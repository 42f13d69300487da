// SPDX-License-Identifier: MIT
// The desktop through Qt: message boxes, file dialogs, opening documents and links.
#include "window/platform.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QTreeView>
#include <QUrl>

#include "window/text_bytes.h"

namespace window {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file dialogs' icons and types, told from a file's name alone. The usual
// provider asks the MIME database, which opens and reads a file whose name does
// not tell its type: a pipe's reader, a device or a file of /proc that never
// ends its data would stop the list, and the dialog with it, for good.
class CNameOnlyIconProvider : public QFileIconProvider {
 public:
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::icon(Folder);
    const QMimeType mime = NameType(info);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(mime.genericIconName());
    return icon.isNull() ? QFileIconProvider::icon(File) : icon;
  }

  QString type(const QFileInfo& info) const override {
    // A folder, the root and what is neither a file nor a folder are told
    // from what the list already knows of them, without reading.
    if (info.isDir() || !info.isFile()) return QFileIconProvider::type(info);
    const QMimeType mime = NameType(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  static QMimeType NameType(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }
};

// What the file dialogs of the window share: icons and types from names, and
// the detail list's columns as wide as what they show, in every language.
void PrepareFileDialog(QFileDialog& dialog) {
  static CNameOnlyIconProvider provider;
  dialog.setIconProvider(&provider);
  for (QTreeView* list : dialog.findChildren<QTreeView*>()) {
    QHeaderView* header = list->header();
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

std::string QtFilterText(const std::string& filter) {
  if (filter.find('|') == std::string::npos) return filter;
  std::string out;
  std::size_t pos = 0;
  while (pos < filter.size()) {
    const std::size_t bar1 = filter.find('|', pos);
    if (bar1 == std::string::npos || bar1 == pos) break;  // "||" ends the list
    const std::size_t bar2 = filter.find('|', bar1 + 1);
    const std::size_t end = bar2 == std::string::npos ? filter.size() : bar2;
    const std::string given = filter.substr(bar1 + 1, end - bar1 - 1);
    std::string patterns = given;
    for (char& c : patterns) if (c == ';') c = ' ';
    const std::string description = filter.substr(pos, bar1 - pos);
    if (!out.empty()) out += ";;";
    // The usual description names its patterns already: "Textfile (*.txt)".
    if (EndsWith(description, "(" + patterns + ")") || EndsWith(description, "(" + given + ")"))
      out += description;
    else
      out += description + " (" + patterns + ")";
    if (bar2 == std::string::npos) break;
    pos = bar2 + 1;
  }
  return out;
}

void CQtPlatform::MessageBox(QWidget* owner, const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, FromBytes(caption), FromBytes(text), QMessageBox::Ok, owner);
  // A path or a language text may hold anything, markup included: it is shown,
  // never interpreted (an <img> in it would make the box read that file).
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool CQtPlatform::OpenFileDialog(QWidget* owner, const std::string& defaultExtension,
                                 const std::string& filter, std::string& path) {
  QFileDialog dialog(owner, QString(), QString(), FromBytes(QtFilterText(filter)));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return false;
  QString name = files.first();
  // A name that exists is the file the user means, extension or not.
  if (!defaultExtension.empty() && !QFileInfo::exists(name) && QFileInfo(name).suffix().isEmpty())
    name += "." + QString::fromStdString(defaultExtension);
  path = ToBytes(name);
  return true;
}

bool CQtPlatform::SaveFileDialog(QWidget* owner, const std::string& defaultExtension,
                                 const std::string& filter, std::string& path) {
  QFileDialog dialog(owner, QString(), QString(), FromBytes(QtFilterText(filter)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog adds the extension itself, so the name it asks about before
  // replacing a file is the name that is written.
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  PrepareFileDialog(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
  path = ToBytes(chosen.first());
  return true;
}

QUrl DocumentUrl(const std::string& target) {
  const QString text = QString::fromStdString(target);
  if (!text.startsWith(QLatin1Char('/')) && !QFileInfo::exists(text)) {
    const QUrl url(text, QUrl::StrictMode);
    // A one-letter scheme would be a drive letter, which no link here uses.
    if (url.isValid() && url.scheme().size() >= 2) return url;
  }
  return QUrl::fromLocalFile(text);
}

bool CQtPlatform::OpenDocument(const std::string& path) {
  return QDesktopServices::openUrl(DocumentUrl(path));
}

}  // namespace window
