#pragma once
// TVeskMichletOutputDialog: prepares the input file of Michlet. It samples the
// hull into a table of half-breadths (michlet_file.h), shows the table as a grid
// of stations and waterlines, lets the user set the environment, the speeds and
// the wave cuts, and writes the file.
//
// Every value goes through its setter, also a typed one (each field's
// after-set-value event calls it): the setters hold the values to what Michlet
// accepts, and the table and the volume follow the station and waterline counts,
// the draft, the configuration and the distance between the hulls.

#include <cstdint>
#include <string>

#include "tools/michlet_file.h"
#include "ui/dialogs/modal_form.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class TVeskCraft;
class TVeskNumInput;
class TVeskViewport;
class TVeskViewportWidget;

// The pictures that explain the two kinds of wave cut: the ship at the origin,
// the sector from R0 to R1 over the angle Beta, or the rectangle from (x0, y0) to
// (x1, y1) behind it.
class TVeskWaveCutPicture final : public QWidget {
  Q_OBJECT

public:
  enum TKind { wcSectorial, wcRectangular };
  TVeskWaveCutPicture(TKind Kind, QWidget* Parent);
  QSize sizeHint() const override { return QSize(150, 110); }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TKind FKind;
};

class TVeskMichletOutputDialog final : public TVeskModalForm {
  Q_OBJECT

public:
  explicit TVeskMichletOutputDialog(QWidget* Parent = nullptr);
  ~TVeskMichletOutputDialog() override;

  QToolButton* OKbutton = nullptr;
  QToolButton* CancelButton = nullptr;
  QTabWidget* PageControl = nullptr;
  // Hull geometry.
  TVeskNumInput *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
  TVeskNumInput* Distance = nullptr;
  TVeskViewportWidget* Viewport = nullptr;
  QScrollBar *ScrollBar1 = nullptr, *ScrollBar2 = nullptr;
  QLabel *DraftUnit = nullptr, *LengthUnit = nullptr, *VolumeUnit = nullptr, *DistanceUnit = nullptr;
  // Environment.
  TVeskNumInput *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
  // Resistance.
  TVeskNumInput *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr;
  QLabel *_Label25 = nullptr, *_Label26 = nullptr;
  QGroupBox* Group1 = nullptr;  // skin friction method
  // Waves.
  TVeskNumInput *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr;
  TVeskNumInput *Edit20 = nullptr, *Edit21 = nullptr, *Edit22 = nullptr, *Edit23 = nullptr, *Edit24 = nullptr,
                *Edit25 = nullptr;

  // Odd counts; an even one is raised to the next odd number.
  void SetStationCount(int32_t Value);
  int32_t GetStationCount() const;
  void SetWaterlineCount(int32_t Value);
  int32_t GetWaterlineCount() const;
  // Not below 0.
  void SetDraft(float Value);
  float GetDraft() const;
  void SetLength(float Value);
  float GetLength() const;
  void SetVolume(float Value);
  float GetVolume() const;
  void SetGravity(float Value);
  float GetGravity() const;
  // Sets the viscosity that belongs to the density.
  void SetWaterDensity(float Value);
  float GetWaterDensity() const;
  void SetViscosity(float Value);
  float GetViscosity() const;
  void SetWaterDepth(float Value);
  float GetWaterDepth() const;
  // Knots. The end speed stays above the start speed.
  void SetStartSpeed(float Value);
  float GetStartSpeed() const;
  void SetEndSpeed(float Value);
  float GetEndSpeed() const;
  void SetSpeedCount(int32_t Value);
  int32_t GetSpeedCount() const;
  // The wave cuts start at least 1.5 lengths and end at least 2.5 lengths away;
  // Beta lies within 10 .. 90 degrees.
  void SetR0(float Value);
  float GetR0() const;
  void SetR1(float Value);
  float GetR1() const;
  void SetBeta(float Value);
  float GetBeta() const;
  void SetNr(int32_t Value);
  int32_t GetNr() const;
  void SetNBeta(int32_t Value);
  int32_t GetNBeta() const;
  void SetX0(float Value);
  float GetX0() const;
  void SetX1(float Value);
  float GetX1() const;
  void SetY0(float Value);
  float GetY0() const;
  void SetY1(float Value);
  float GetY1() const;
  void SetNx(int32_t Value);
  int32_t GetNx() const;
  void SetNy(int32_t Value);
  int32_t GetNy() const;

  TVeskMichletConfiguration GetConfiguration() const;
  bool IsMultiHull() const { return ::IsMultiHull(GetConfiguration()); }
  // "Fn 0.052": the Froude number of a speed in knots; empty without a length.
  std::string FroudeText(float Speed) const;

  // Stores the model, samples it and shows the window; true when it closed with OK.
  bool Execute(TVeskCraft& Ship);
  // Both do nothing while no model is stored.
  void ComputeOffsets();
  void SaveToFile(const std::string& FileName);
  // The file SaveToFile writes.
  TVeskMichletFile FileContents() const;

  void RadioButton1Click();
  void DistanceAfterSetValue();
  void FormResize();

  // The table of half-breadths and the number of hulls last written.
  const TVeskMichletOffsets& Offsets() const { return FOffsets; }
  int HullCount() const { return FHullCount; }

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  QWidget* BuildHullPage();
  QWidget* BuildEnvironmentPage();
  QWidget* BuildResistancePage();
  QWidget* BuildWavesPage();
  // Each field's typed value goes through its setter; the events a setter's own
  // store fires are not the user's and are ignored.
  void Bind(TVeskNumInput* Field, void (TVeskMichletOutputDialog::*Setter)(float));
  void BindCount(TVeskNumInput* Field, void (TVeskMichletOutputDialog::*Setter)(int32_t));
  void Store(TVeskNumInput& Field, long double Value);
  void DrawPreview(TVeskViewport& View);
  void PreviewExtents(T3DCoordinate& Min, T3DCoordinate& Max) const;
  int SkinFrictionMethod() const;

  TVeskCraft* FModel = nullptr;
  int FHullCount = 1;
  TVeskMichletOffsets FOffsets;
  bool FStoring = false;
};
