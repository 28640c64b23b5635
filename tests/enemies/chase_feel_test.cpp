/*
 * Moves a player by hand from behind a doctor who only looks to before his eyes and back again,
 * and checks how being seen drives sound and pulse. The doctor's senses decide whether the player
 * is hunted, and ChaseHeartbeat turns that into the sting, the beat's volume and the monitor's
 * rate. A fresh level is built for 10, 30, 60 and 240 frames per second, so the same game times
 * must hold at all four.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/ChaseHeartbeat.h"
#include "enemies/HumanFigure.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "hunt_fixture.h"
#include "ui/hud/SimpleECG.h"

using namespace eng;

namespace {

// The doctor hunting by his senses sees the player: the sting sounds once, the heartbeat and
// the heart monitor climb to the hunted pulse over their time; he loses him and they calm.
TEST(ChaseFeel, TheStingOnceThenHeartbeatAndMonitorFollowTheHunt) {
  for (int fps : {10, 30, 60, 240}) {
    SCOPED_TRACE(fps);
    hunt_test::Level l;
    SceneObject& body = l.world.createObject("DrMorvane");
    // Kept off until the fields are set and the player is placed, so his first active frame
    // already sees the finished setup.
    body.setActive(false);
    body.transform().setPosition({-5, 0, -2});
    body.addComponent<NavMeshAgent>();
    HumanFigure::addClips(body.addComponent<Animation>());
    auto& doctor = body.addComponent<IA_DRMorvane>();
    doctor.animacionIdle = "figure_idle";
    doctor.animacionWalk = "figure_walk";
    doctor.aplicarGiroForzado = false;
    doctor.tiempoQuietoInicial = 100;  // he only looks
    doctor.sentidos.usar = true;
    auto& heart = l.player.addComponent<ChaseHeartbeat>();
    auto& beat = l.player.addComponent<AudioSource>();
    auto& stingSource = l.camera.addComponent<AudioSource>();
    auto sting = std::make_shared<AudioClip>();
    sting->name = "sting";
    sting->samples.assign(sting->sampleRate / 4, 0.f);
    heart.latido = &beat;
    heart.fuenteSting = &stingSource;
    heart.sting = sting;
    auto& monitor = l.world.createObject("Trace").addComponent<SimpleECG>();
    heart.monitor = &monitor;
    l.placePlayer({-5, 0, -4.5f});  // behind his back
    body.setActive(true);
    l.world.advance(1, fps);
    EXPECT_FALSE(heart.cazado);
    EXPECT_NEAR(monitor.heartRate, heart.pulsoCalma, 1);
    l.placePlayer({-5, 0, 3});  // before his eyes
    l.world.advance(heart.segundosSubida + 0.2, fps);
    EXPECT_TRUE(heart.cazado);
    const auto started = l.capture.clipsStarted();
    EXPECT_EQ(std::count(started.begin(), started.end(), "sting"), 1);
    EXPECT_NEAR(heart.pulso, heart.pulsoCaza, 0.5f);
    EXPECT_NEAR(monitor.heartRate, heart.pulsoCaza, 1);
    EXPECT_GT(beat.volume, 0.95f);
    l.placePlayer({-5, 0, -4.5f});
    // He stays hunted for the senses' memoria after dropping out of sight, and only then does the
    // pulse take segundosSubida to sink, so the wait adds both.
    l.world.advance(doctor.sentidos.memoria + heart.segundosSubida + 0.3, fps);
    EXPECT_FALSE(heart.cazado);
    EXPECT_NEAR(monitor.heartRate, heart.pulsoCalma, 1);
    EXPECT_LT(beat.volume, 0.05f);
  }
}

}  // namespace
