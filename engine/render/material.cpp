/*
 * Keeps a surface's settings in plain fields, and its keywords, floats and extra textures in
 * containers searched by name. Lookups take a string_view without building a string; storing a
 * float or texture builds its key. Reading an unset name returns the fallback or null and adds no
 * entry.
 */
#include "engine/render/material.h"

namespace eng {

Material::Material(std::string n, Shading s) : name(std::move(n)), shading(s) {}

// Looked up first: emplacing builds its node before it finds the keyword already there, and
// materials set their keywords every frame.
void Material::enableKeyword(std::string_view k) {
  if (!isKeywordEnabled(k)) keywords_.emplace(k);
}

void Material::disableKeyword(std::string_view k) {
  // Erased through the iterator, since before C++23 a set cannot erase by string_view.
  if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }

void Material::makeTransparent() {
  srcBlend = BlendFactor::SrcAlpha;
  dstBlend = BlendFactor::OneMinusSrcAlpha;
  zWrite = false;
  enableKeyword(kAlphaBlendKeyword);
  disableKeyword(kAlphaTestKeyword);
  disableKeyword(kAlphaPremultiplyKeyword);
  // Overwrites any queue set earlier, so a custom one must be set after this call.
  renderQueue = kTransparentQueue;
}

void Material::setFloat(std::string_view p, float v) { floats_.insert_or_assign(std::string(p), v); }

float Material::getFloat(std::string_view p, float fallback) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? fallback : it->second;
}

void Material::setTexture3D(std::string_view p, std::shared_ptr<Texture3D> t) {
  volumes_.insert_or_assign(std::string(p), std::move(t));
}

std::shared_ptr<Texture3D> Material::getTexture3D(std::string_view p) const {
  auto it = volumes_.find(p);
  return it == volumes_.end() ? nullptr : it->second;
}

void Material::setTexture(std::string_view p, std::shared_ptr<Texture2D> t) {
  // The main texture lives only in its field, so access by name and by field always agree.
  if (p == kMainTexProperty) mainTexture = std::move(t);
  else textures_.insert_or_assign(std::string(p), std::move(t));
}

std::shared_ptr<Texture2D> Material::getTexture(std::string_view p) const {
  if (p == kMainTexProperty) return mainTexture;
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second;
}

bool Material::hasProperty(std::string_view p) const {
  if (p == kColorProperty || p == kMainTexProperty) return true;
  if (p == kEmissionColorProperty) return shading == Shading::Lit;
  // Counts keys, not values: a texture set to null still counts as a property.
  return floats_.count(p) || textures_.count(p) || volumes_.count(p);
}

std::shared_ptr<Material> Material::clone() const {
  // The copy has its own keywords and floats but shares the texture objects.
  auto copy = std::make_shared<Material>(*this);
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace eng
