/*
 * Loads small JSON levels through the scene parser and builder and checks how the manager's list
 * of entries is filled. References are written as object names and must resolve to the object, or
 * to the collider on it. A misspelt field must fail the build with an error that names the list,
 * the item and the field.
 */
#include <gtest/gtest.h>

#include "enemies/ManagerDrmorvane.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

std::string level(const std::string& entry) {
  // The entry text is spliced into the array as it stands, so a caller can pass several objects
  // separated by commas.
  return R"({"objects": [
    {"name": "Manager", "components": [{"type": "ManagerDrmorvane", "tiempoActivoPredeterminado": 6,
      "configuracionEnemigos": [)" + entry + R"(]}]},
    {"name": "Zona", "components": [{"type": "BoxCollider", "isTrigger": false}]},
    {"name": "DrMorvane"},
    {"name": "Aparicion", "position": [1, 0, 2]}
  ]})";
}

TEST(ActivationZonesInAScene, EntriesReadByFieldNameAndBadOnesAreNamed) {
  std::string error;
  auto doc = parseSceneText(level(R"({"nombre": "Pasillo", "trigger": "Zona", "enemigo": "DrMorvane",
      "posicionAparicion": "Aparicion", "tiempoActivo": 0, "activacionInfinita": true}, {"nombre": null})"),
                            "level.json", error);
  ASSERT_TRUE(doc) << error;
  World world;
  auto report = buildScene(world, doc);
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* manager = world.find("Manager")->getComponent<ManagerDrmorvane>();
  ASSERT_EQ(manager->configuracionEnemigos.size(), 2u);
  const TriggerInfo& info = manager->configuracionEnemigos[0];
  EXPECT_EQ(info.nombre, "Pasillo");
  EXPECT_EQ(info.trigger.get(), world.find("Zona")->getComponent<BoxCollider>());
  EXPECT_EQ(info.enemigo.get(), world.find("DrMorvane"));
  EXPECT_EQ(info.posicionAparicion.get(), world.find("Aparicion"));
  // An explicit 0 must survive loading; the manager's own default of 6 is not written into the
  // entry.
  EXPECT_EQ(info.tiempoActivo, 0);
  EXPECT_TRUE(info.desactivarTriggerDespuesDeUso);
  EXPECT_TRUE(info.activacionInfinita);
  // A null name reads as empty, and a field left out keeps the struct's default of 10.
  EXPECT_EQ(manager->configuracionEnemigos[1].nombre, "");
  EXPECT_EQ(manager->configuracionEnemigos[1].tiempoActivo, 10);

  doc = parseSceneText(level(R"({"enemigo": "DrMorvane", "tiempo": 3})"), "level.json", error);
  ASSERT_TRUE(doc) << error;
  World other;
  report = buildScene(other, doc);
  // Parsing accepts the unknown field, since it is valid JSON; only building the scene rejects it.
  ASSERT_FALSE(report.ok());
  EXPECT_NE(report.errors.front().find("configuracionEnemigos"), std::string::npos) << report.errors.front();
  EXPECT_NE(report.errors.front().find("item 0: \"tiempo\": not a field of TriggerInfo"), std::string::npos)
      << report.errors.front();
}

}  // namespace
