/*
 * Hands PageUtils the address of each screen's static scene function; no scene is built here, only
 * when PageUtils calls one.
 */
#include "app/PageTable.h"

#include "gameplay/GameLayer.h"
#include "menus/LevelSelectLayer.h"
#include "menus/MainLayer.h"
#include "menus/ThophyLayer.h"
#include "shell/PageUtils.h"
#include "shop/CoinShopScene.h"
#include "shop/LoginFacebookScene.h"
#include "shop/ShopScene.h"
#include "shop/SimpleShopScene.h"

void PageTable::installPages() {
  PageUtils::registerPage(PAGE_MAIN, &MainLayer::scene);
  PageUtils::registerPage(PAGE_LEVEL_SELECT, &LevelSelectLayer::scene);
  // The level page has a registration of its own because GameLayer::scene takes a level index.
  PageUtils::registerLevelPage(&GameLayer::scene);
  PageUtils::registerPage(PAGE_FACEBOOK_SHOP, &LoginFacebookScene::scene);
  PageUtils::registerPage(PAGE_SHOP, &ShopScene::scene);
  PageUtils::registerPage(PAGE_SIMPLE_SHOP, &SimpleShopScene::scene);
  PageUtils::registerPage(PAGE_COIN_SHOP, &CoinShopScene::scene);
  PageUtils::registerPage(PAGE_TROPHY, &ThophyLayer::scene);
}
