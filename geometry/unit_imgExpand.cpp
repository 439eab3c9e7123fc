/*
 * Implements the canvas-expand dialog. Four margin rows, each an edit with an up-down laid over
 * it, feed the size estimate shown in lbl_size2. Every edit change passes through MarginChanged.
 * It moves the row's up-down when the text yields a value in range, then recomputes the estimate
 * from the up-down positions and the main window's image size. 実行 runs ExpandCanvas through
 * RunGeometryEdit, using the margins and ColorImgExpand copied at the click. The global
 * frm_imgExpand points at the instance from its construction until its destruction.
 */
#include "geometry/unit_imgExpand.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/ui/dialog_controls.h"
#include "app/unit_color.h"
#include "app/unit_main.h"
#include "geometry/expand.h"
#include "geometry/scale_model.h"

// Set by the constructor and cleared by the destructor, but only while it still points at that
// instance.
Tfrm_imgExpand* frm_imgExpand = nullptr;

namespace {
QString U(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

Tfrm_imgExpand::Tfrm_imgExpand(Tfrm_main* owner)
    : GeometryDialog(owner, "frm_imgExpand", "サイズ拡張", 180, 256, /*closeBox=*/true) {
  frm_imgExpand = this;
  lbl_width1 = Label("lbl_width1", "変更前の幅", 8, 10, 70);
  lbl_width2 = Label("lbl_width2", "", 78, 10, 50);
  lbl_width2->setAlignment(Qt::AlignCenter);
  lbl_width3 = Label("lbl_width3", "ピクセル", 130, 10, 48);
  lbl_height1 = Label("lbl_height1", "変更前の高さ", 8, 30, 70);
  lbl_height2 = Label("lbl_height2", "", 78, 30, 50);
  lbl_height2->setAlignment(Qt::AlignCenter);
  lbl_height3 = Label("lbl_height3", "ピクセル", 130, 30, 48);
  // Each row names its controls and gives the member pointers to fill, so the loop below builds
  // all four rows alike.
  struct Row {
    const char* label1;
    const char* caption;
    const char* edit;
    const char* updw;
    const char* label2;
    QLineEdit** e;
    kavrin::ui::UpDown** u;
  } rows[] = {
      {"lbl_left1", "左余白", "edit_left", "updw_left", "lbl_left2", &edit_left, &updw_left},
      {"lbl_right1", "右余白", "edit_right", "updw_right", "lbl_right2", &edit_right, &updw_right},
      {"lbl_top1", "上余白", "edit_top", "updw_top", "lbl_top2", &edit_top, &updw_top},
      {"lbl_bottom1", "下余白", "edit_bottom", "updw_bottom", "lbl_bottom2", &edit_bottom, &updw_bottom},
  };
  // Rows start at y 60 and step 24: left 60, right 84, top 108, bottom 132, ending above the
  // colour row at 160.
  int y = 60;
  for (const Row& r : rows) {
    // Captions and unit labels sit at y + 2 to line up with the 20 px edit. Edits take at most 5
    // characters, and the up-downs range over 0..kExpandMarginMax.
    Label(r.label1, r.caption, 8, y + 2, 50);
    *r.e = Edit(r.edit, "0", 5, 54, y, 64);
    *r.u = Spin(r.updw, *r.e, 0, kavrin::kExpandMarginMax);
    (*r.u)->SetPosition(0);
    Label(r.label2, "ピクセル", 124, y + 2, 52);
    y += 24;
  }
  lbl_color = Label("lbl_color", "背景色", 8, 164, 50);
  shp_color = new kavrin::ui::ColorSwatch(this);
  shp_color->setObjectName(QStringLiteral("shp_color"));
  shp_color->setGeometry(54, 160, 64, 22);
  shp_color->installEventFilter(this);
  btn_color = Button("btn_color", "...", 124, 160, 28, 22);
  btn_color->setToolTip(QString::fromUtf8("色設定"));
  lbl_size1 = Label("lbl_size1", "サイズ", 8, 196, 50);
  lbl_size2 = Label("lbl_size2", "? KByte", 54, 196, 124);
  btn_ok = Button("btn_ok", "実行", 8, 224, 80);
  btn_ok->setDefault(true);
  btn_cancel = Button("btn_cancel", "キャンセル", 92, 224, 80);

  connect(edit_left, &QLineEdit::textChanged, this, [this] { edit_left_Change(); });
  connect(edit_right, &QLineEdit::textChanged, this, [this] { edit_right_Change(); });
  connect(edit_top, &QLineEdit::textChanged, this, [this] { edit_top_Change(); });
  connect(edit_bottom, &QLineEdit::textChanged, this, [this] { edit_bottom_Change(); });
  connect(btn_color, &QPushButton::clicked, this, [this] { btn_color_Click(); });
  connect(btn_ok, &QPushButton::clicked, this, [this] { btn_ok_Click(); });
  connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancel_Click(); });
}

// Clears the global only if it still refers to this dialog, so a newer instance's pointer is kept.
Tfrm_imgExpand::~Tfrm_imgExpand() {
  if (frm_imgExpand == this) frm_imgExpand = nullptr;
}

// Runs once, on first show. It fills in the current width and height and the estimate for the
// image as it is, without margins.
void Tfrm_imgExpand::frm_Show() {
  lbl_width2->setText(QString::number(main_->ImageWidth));
  lbl_height2->setText(QString::number(main_->ImageHeight));
  PaintColour();
  lbl_size2->setText(U(kavrin::SizeEstimateText(main_->ImageWidth, main_->ImageHeight)));
}

void Tfrm_imgExpand::PaintColour() {
  const kavrin::TColorSlot& c = main_->ColorImgExpand;
  shp_color->SetColor(QColor(c.R & 0xFF, c.G & 0xFF, c.B & 0xFF));
}

void Tfrm_imgExpand::MarginChanged(QLineEdit* edit, kavrin::ui::UpDown* updw) {
  // When the text yields no value, the up-down keeps its old position and the estimate below uses
  // that; the typed text is left as it is.
  if (const auto v = kavrin::FieldPosition(edit->text().toStdString(), 0, kavrin::kExpandMarginMax))
    updw->SetPosition(*v);
  updw_expand_Changing();
}

void Tfrm_imgExpand::edit_left_Change() { MarginChanged(edit_left, updw_left); }
void Tfrm_imgExpand::edit_right_Change() { MarginChanged(edit_right, updw_right); }
void Tfrm_imgExpand::edit_top_Change() { MarginChanged(edit_top, updw_top); }
void Tfrm_imgExpand::edit_bottom_Change() { MarginChanged(edit_bottom, updw_bottom); }

void Tfrm_imgExpand::updw_expand_Changing() {
  // The margins are added on both sides: a 640 × 480 image with left 10, right 20, top 0 and
  // bottom 5 gives 670 × 485.
  const int32_t w = updw_left->Position() + main_->ImageWidth + updw_right->Position();
  const int32_t h = updw_top->Position() + main_->ImageHeight + updw_bottom->Position();
  lbl_size2->setText(U(kavrin::SizeEstimateText(w, h)));
}

bool Tfrm_imgExpand::eventFilter(QObject* watched, QEvent* e) {
  if (watched == shp_color && e->type() == QEvent::MouseButtonRelease) {
    btn_color_Click();  // releasing the mouse on the swatch acts as the button
    return true;
  }
  return GeometryDialog::eventFilter(watched, e);
}

void Tfrm_imgExpand::btn_color_Click() {
  // The key selects ColorImgExpand as the chooser's target.
  main_->ColorTargetKey = "imgExpand";
  Tfrm_color chooser(this);  // its OK writes ColorImgExpand and repaints shp_color
  chooser.exec();
}

void Tfrm_imgExpand::btn_ok_Click() {
  // The margins come from the up-down positions, not the edit text, and are copied along with the
  // colour before the run.
  const kavrin::ExpandMargins margins{updw_left->Position(), updw_right->Position(), updw_top->Position(),
                                      updw_bottom->Position()};
  const kavrin::TColorSlot colour = main_->ColorImgExpand;
  Tfrm_main& m = *main_;
  if (RunGeometryEdit(btn_ok, btn_cancel, [&m, margins, colour] {
        // The document's mask is passed whatever MaskState holds, unlike the shear and rotate
        // dialogs.
        return kavrin::ExpandCanvas(m.DocImage, &m.DocMask, margins, colour, m.ProgressOut());
      }))
    accept();
}

// キャンセル goes through the overridden reject, which is ignored while a run is busy.
void Tfrm_imgExpand::btn_cancel_Click() { reject(); }
