// The built-in instance variables: the linked motion values, the bounding
// box, the alarms and flags, and the same results whether compiled code
// reaches a variable as a plain field (x) or through its accessor (id.x).
#include <cmath>

#include "world/instance_state.h"
#include "world/world_fixture.h"

namespace ludora::test {
namespace {

// The two helpers differ only in how a write reaches the variable. Both read the result back with
// the instance as self, so when only one of them fails, the writing side is at fault.
class InstanceVariables : public WorldTest {
 protected:
  InstanceVariables() { obj = AddObject("obj"); }

  // Runs `code` on a fresh instance, then evaluates `result` on it.
  double After(const std::string& code, const std::string& result) {
    CInstance& inst = Make(obj);
    Run(code, &inst);
    return Number("return " + result, &inst);
  }
  // The same code written through the instance's id, which goes through
  // the accessors instead of the plain fields.
  double AfterById(const std::string& code, const std::string& result) {
    // With id 100001, "hspeed = 3; vspeed = -4" becomes "(100001).hspeed = 3; (100001).vspeed =
    // -4; ". Every semicolon splits, so case code must consist of plain assignments that start
    // with the variable name, with no semicolon inside a string.
    CInstance& inst = Make(obj);
    const std::string prefix = "(" + std::to_string(inst.id) + ").";
    std::string rewritten;
    for (size_t start = 0; start < code.size();) {
      size_t end = code.find(';', start);
      if (end == std::string::npos) end = code.size();
      std::string statement = code.substr(start, end - start);
      // Drops the spaces left after a semicolon. A blank statement would leave the bare prefix
      // behind, so case code must not end in a semicolon and a space.
      statement.erase(0, statement.find_first_not_of(' '));
      rewritten += prefix + statement + "; ";
      start = end + 1;
    }
    // Another instance is self here, so the id prefix is the only way to reach inst.
    Run(rewritten, &outsider);
    return Number("return " + result, &inst);
  }
  // Returns the new sprite's index. The box is given in image pixels with inclusive edges: 0..15
  // covers all 16 columns.
  int AddSprite(int w, int h, int ox, int oy, Rect box) {
    CSprite& s = game->res.sprites.Add("spr");
    s.origin_x = ox;
    s.origin_y = oy;
    // Three images, because the sprite test below expects image_number to be 3.
    for (int i = 0; i < 3; ++i) s.images.emplace_back().Resize(w, h);
    s.box = box;
    return game->res.sprites.Count() - 1;
  }
  int obj = 0;
};

TEST_F(InstanceVariables, MotionValuesKeepEachOtherInStep) {
  // Vertical speed grows downwards while angles turn counterclockwise, so vspeed enters with its
  // sign turned: hspeed 3 and vspeed -4 give atan2(4, 3), about 53.13 degrees. Directions are
  // brought into the range from 0 up to, but not including, 360: -90 becomes 270 and 720.5 becomes
  // 0.5.
  struct Case {
    const char* code;
    const char* result;
    double value;
  } cases[] = {
      {"hspeed = 3; vspeed = -4", "speed", 5},
      {"hspeed = 3; vspeed = -4", "direction", std::atan2(4.0, 3.0) * 180 / M_PI},
      {"speed = -2", "hspeed", -2},
      {"speed = -2", "direction", 0},  // direction is kept, not derived
      {"direction = -90", "direction", 270},
      {"direction = 720.5", "direction", 0.5},
      {"direction = -0.00000000000001", "direction", 0},  // lands on 360
      {"speed = 5; direction = 90", "vspeed", -5},  // snapped to the whole number
      {"speed = 5; direction = 90", "hspeed", 0},
      {"vspeed = 3", "direction", 270},
      {"vspeed = -3", "direction", 90},
      {"hspeed = -1; vspeed = 1", "direction", 225},
      {"hspeed = 1; vspeed = 1", "speed", std::sqrt(2.0)},
      {"hspeed = 3; hspeed = 0", "direction", 0},
      {"speed = 2; speed += 1", "hspeed", 3},
      {"speed = 'fast'", "speed", 0},
  };
  for (const Case& c : cases) {
    // Near, not equal, because angles and roots carry rounding noise.
    EXPECT_NEAR(After(c.code, c.result), c.value, 1e-9) << c.code << " -> " << c.result;
    EXPECT_NEAR(AfterById(c.code, c.result), c.value, 1e-9) << "by id: " << c.code << " -> " << c.result;
  }
}

TEST_F(InstanceVariables, FieldsConvertAsTheirAccessorsDo) {
  // Halves round to the even neighbour: 2.5 gives 2 but 255.5 gives 256. Path positions are held
  // within 0..1. Writing image_single also sets image_speed: 1 stops the animation, -1 lets it run
  // at speed 1.
  struct Case {
    const char* code;
    const char* result;
    double value;
  } cases[] = {
      {"alarm[3] = 2.5", "alarm[3]", 2},  // rounded, ties to even
      {"alarm[12] = 5", "alarm[12]", -1},  // outside 0..11: ignored, reads -1
      {"alarm[12] = 5", "alarm[0]", -1},
      {"alarm = 4", "alarm[0]", 4},
      {"alarm[1] = 4; alarm[1] += 3", "alarm[1]", 7},
      {"visible = 0.5", "visible", 0},  // true from 1 on after rounding
      {"visible = 0.6", "visible", 1},
      {"solid = 7", "solid", 1},
      {"timeline_loop = 1", "timeline_loop", 1},
      {"image_blend = 255.5", "image_blend", 256},
      {"x = 'left'", "x", 0},  // a string is 0 for a real variable
      {"x = 2; x *= 3", "x", 6},
      {"image_index = 2.7", "floor(image_index)", 2},
      {"image_speed = 0; image_index = 2", "image_single", 2},
      {"image_single = 1", "image_speed", 0},
      {"image_single = -1", "image_speed", 1},
      {"path_position = 1.5", "path_position", 1},
      {"path_positionprevious = -2", "path_positionprevious", 0},
      {"depth = -3", "depth", -3},
      {"gravity_direction = 90; friction = 0.25", "gravity_direction + friction", 90.25},
  };
  for (const Case& c : cases) {
    // Every expected value is exact in a double, so no tolerance is needed.
    EXPECT_EQ(After(c.code, c.result), c.value) << c.code << " -> " << c.result;
    EXPECT_EQ(AfterById(c.code, c.result), c.value) << "by id: " << c.code << " -> " << c.result;
  }
}

TEST_F(InstanceVariables, ReadOnlyVariablesRefuseWrites) {
  CInstance& inst = Make(obj);
  for (const char* name : {"id", "object_index", "bbox_left", "image_number", "sprite_width", "path_index"}) {
    codes.push_back(std::make_unique<CCode>(std::string(name) + " = 1", false));
    // The assignment has to compile; the refusal is expected only when the code runs.
    ASSERT_TRUE(CompileCode(*game, *codes.back()));
    RValue r;
    EXPECT_FALSE(RunCode(*game, *codes.back(), &inst, &inst, r)) << name;
    EXPECT_NE(TakeError(*game->script).find("Cannot assign to the variable"), std::string::npos) << name;
  }
}

TEST_F(InstanceVariables, TheBoundingBoxFollowsPositionSpriteScaleAndAngle) {
  const int spr = AddSprite(16, 16, 8, 8, Rect{0, 0, 15, 15});
  const int thin = AddSprite(16, 16, 0, 0, Rect{4, 2, 5, 9});
  // Without rotation the far edge is scaled one pixel beyond the box and then reduced by 1. At x
  // 10 with scale 2 and origin 8, left is 10 - 8 * 2 = -6 and right is 10 + (16 - 8) * 2 - 1 = 25.
  // At 90 degrees an offset (x, y) turns to (y, -x), so the thin box's columns 4..5 become rows
  // -5..-4.
  struct Case {
    int sprite;
    double x, y, xscale, yscale, angle;
    Rect box;
  } cases[] = {
      {spr, 100.4, 50, 1, 1, 0, Rect{92, 42, 107, 57}},
      {spr, 100.5, 50.5, 1, 1, 0, Rect{92, 42, 108, 58}},  // ties to even
      {spr, 10, 10, 2, 0.5, 0, Rect{-6, 6, 25, 13}},
      {spr, 10, 10, -1, 1, 0, Rect{1, 2, 18, 17}},  // mirrored: the formula's +1 -1 on the other side
      {spr, 0, 0, 1, 1, 90, Rect{-8, -7, 7, 8}},
      {thin, 0, 0, 1, 1, 90, Rect{2, -5, 9, -4}},
      {-1, 5, 5, 1, 1, 0, Rect{kNoBox, kNoBox, kNoBox, kNoBox}},
  };
  for (const Case& c : cases) {
    CInstance& inst = Make(obj, c.x, c.y);
    inst.sprite_index = c.sprite;
    inst.image_xscale = c.xscale;
    inst.image_yscale = c.yscale;
    inst.image_angle = c.angle;
    const Rect b = BoundingBox(*game, inst);
    EXPECT_EQ(b, c.box) << c.x << "," << c.y << " scale " << c.xscale << " angle " << c.angle << ": " << b.left
                        << " " << b.top << " " << b.right << " " << b.bottom;
    // Packs three edges into one number to check the script variables with a single call; the
    // bottom edge is checked only through BoundingBox.
    EXPECT_EQ(Number("return bbox_left + bbox_top * 1000 + bbox_right * 1000000", &inst),
              b.left + b.top * 1000.0 + b.right * 1000000.0);
  }
  // The mask sprite wins over the sprite.
  CInstance& masked = Make(obj, 0, 0);
  Run("sprite_index = " + std::to_string(spr) + "; mask_index = " + std::to_string(thin), &masked);
  // At (0, 0) with origin 0 the thin sprite's own box comes out unchanged; the other sprite would
  // give -8..7.
  EXPECT_EQ(BoundingBox(*game, masked), (Rect{4, 2, 5, 9}));
}

TEST_F(InstanceVariables, SpriteValuesAndTheImageIndexOnASpriteChange) {
  const int three = AddSprite(20, 10, 3, 4, Rect{0, 0, 19, 9});
  CInstance& inst = Make(obj);
  // Without a sprite these values are 0 and reading them is no error.
  EXPECT_EQ(Number("return image_number + sprite_width + sprite_xoffset", &inst), 0);
  Run("sprite_index = " + std::to_string(three) + "; image_xscale = 2; image_index = 2.5", &inst);
  // Width 20 * 2 = 40, plus height 10 / 100 = 0.1.
  EXPECT_DOUBLE_EQ(Number("return sprite_width + sprite_height / 100", &inst), 40.1);
  // 3 images, x offset 3 and y offset 4 give 300 + 30 + 4. The offset stays 3 although
  // image_xscale is 2.
  EXPECT_EQ(Number("return image_number * 100 + sprite_xoffset * 10 + sprite_yoffset", &inst), 334);
  Run("sprite_index = -1", &inst);  // 2.5 is not below 0 images: back to 0
  EXPECT_EQ(inst.image_index, 0);
  Run("instance_sprite(" + std::to_string(three) + ")", &inst);
  EXPECT_EQ(inst.sprite_index, three);
  Run("instance_sprite(9)", &inst);
  EXPECT_NE(game->errors->error_last.find("Setting instance to non-existing sprite: 9"), std::string::npos);
}

}  // namespace
}  // namespace ludora::test
