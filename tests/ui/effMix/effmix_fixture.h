// Shared set-up of the filter mix tests: a main window with a document, a texture folder of the
// test's own in the settings home, the dialog shown on the main window, and helpers for the
// catalogue it opens and the message boxes it shows.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/image_files.h"
#include "app/unit_main.h"
#include "catalogue/unit_effLook.h"
#include "effects/unit_effMix.h"
#include "ui/support/message_boxes.h"
#include "ui/support/ui_fixture.h"

class EffMixTest : public KavrinUiTest {
 protected:
  void TearDown() override {
    dialog_.reset();
    KavrinUiTest::TearDown();
  }

  std::filesystem::path TextureDir() {
    const std::filesystem::path d = home_ / "resources" / "bmp" / "texture";
    std::filesystem::create_directories(d);
    return d;
  }
  void WriteTexture(const std::string& name, const kavrin::Bitmap& pic) {
    kavrin::WriteBmpFile((TextureDir() / name).string(), pic);
  }

  // The main window with a new w × h document, opened as the Effect menu opens the mix.
  Tfrm_main& Main(int32_t w, int32_t h) {
    TextureDir();  // the data folder exists (empty unless a test writes textures)
    window_ = std::make_unique<Tfrm_main>();
    window_->show();
    QApplication::processEvents();
    EXPECT_TRUE(window_->NewImage(w, h));
    window_->EffectCallerKey = "effMix0";
    return *window_;
  }
  Tfrm_effMix& Dialog() {
    dialog_ = std::make_unique<Tfrm_effMix>(window_.get());
    dialog_->show();
    QApplication::processEvents();
    return *dialog_;
  }

  // Once the catalogue is up, runs `inside` on it (the catalogue opened by 加工 is modal).
  static void WithCatalogue(std::function<void(Tfrm_effLook&)> inside, int tries = 500) {
    QTimer::singleShot(10, [inside, tries] {
      if (!frm_effLook || !frm_effLook->isVisible()) {
        if (tries > 0) WithCatalogue(inside, tries - 1);
        return;
      }
      inside(*frm_effLook);
    });
  }
  // Clicks a list item with the mouse.
  static void Pick(QListWidget* list, const std::string& text) {
    const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    QListWidgetItem* item = found.front();
    list->scrollToItem(item);
    const QPointF at = list->visualItemRect(item).center();
    QWidget* vp = list->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QApplication::sendEvent(vp, &release);
  }
  // The catalogue's negative filter, applied (or the catalogue cancelled).
  static void NegativeInCatalogue(bool apply) {
    WithCatalogue([apply](Tfrm_effLook& c) {
      Pick(c.list_part, "特殊効果");
      Pick(c.list_sort, "ネガ反転");
      Pick(c.list_one, "ネガ反転");
      (apply ? c.btn_ok : c.btn_cancel)->click();
    });
  }

  static kavrin::Bitmap Solid(int32_t w, int32_t h, uint8_t b, uint8_t g, uint8_t r) {
    kavrin::Bitmap p;
    p.SetSize(w, h, b, g, r);
    return p;
  }

  std::unique_ptr<Tfrm_effMix> dialog_;
};
