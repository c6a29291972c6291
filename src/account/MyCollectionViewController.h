#pragma once

#include <string>

#include "account/CarPageListViewController.h"

namespace mulan {

// The favourite cars, ten a page; a favourite changed on a car detail reloads the list from its first page.
class MyCollectionViewController : public CarPageListViewController {
public:
    MyCollectionViewController();
    std::string className() const override { return "MyCollectionViewController"; }

    void viewDidLoad() override;
    // Sends the request of the page asked for.
    void getCollectionList(const CarPageList::Request& request);

protected:
    void sendPage(const CarPageList::Request& request) override { getCollectionList(request); }
    std::string barTitle() const override { return "我的收藏"; }
    void willOpenCar(const CarModel& car) override;
};

}  // namespace mulan
