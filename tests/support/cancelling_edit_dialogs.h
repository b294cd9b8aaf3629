#pragma once
// Parameter dialogs that cancel every question: a base for test doubles that
// answer one or two dialogs their own way.

#include "editing/edit_dialogs.h"

class TCancellingEditDialogs : public TVeskEditDialogs {
public:
  bool ExecuteCopyValues(TVeskAxisTicks&) override { return false; }
  bool ExecutePointAlign(TVeskAxisTicks&) override { return false; }
  bool ExecuteInsertPlane(const T3DCoordinate&, const T3DCoordinate&, TVeskInsertPlaneValues&) override {
    return false;
  }
  bool ExecuteIntersections(TVeskCraft&, const TVeskAddIntersection&) override { return false; }
  bool ExecuteExtrusionVector(const std::string&, T3DCoordinate&) override { return false; }
  bool ExecuteRotate(const std::string&, const std::string&, T3DCoordinate&) override { return false; }
  bool ExecuteCylinder(const std::string&, TVeskCylinderValues&) override { return false; }
  bool ExecuteBox(const std::string&, TVeskBoxValues&) override { return false; }
  bool ExecuteNewModel(TVeskNewModelValues&) override { return false; }
  bool ExecuteMirrorPlane(TVeskPlane&, bool&) override { return false; }
  bool ExecuteSelectLayers(TVeskCraft&, TVeskSelectLayersMode, TVeskLayerSelection&) override { return false; }
  bool ExecuteIntersectLayers(const std::vector<TVeskSubdivisionLayer*>&, TVeskSubdivisionLayer*&,
                              TVeskSubdivisionLayer*&) override {
    return false;
  }
  bool ExecuteLayerProperties(TVeskCraft&, const TVeskLayerCommands&) override { return false; }
  bool ExecuteDXFExport2D(TVeskDXFExport2DValues&) override { return false; }
  bool ExecuteUndoHistory(TVeskCraft&, TVeskUndoObject*&) override { return false; }
};
