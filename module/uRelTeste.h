#pragma once
// TfrRelTeste: the test report ("Relatório testes"): the register row of one
// company printed through the report engine, with the standard header and
// footer switched on or off by "Imprimir cabeçalho" and "Imprimir rodapé".
// A company that does not exist gives no rows, and the base then says
// "Não há dados a serem impressos." instead of printing an empty page.

#include "platform/report/TfrRelatorio_Empresa_Padrao.h"

class QCheckBox;

namespace zorv {

class TSQLMGR;

class TfrRelTeste : public TfrRelatorio_Empresa_Padrao {
    Q_OBJECT
public:
    explicit TfrRelTeste(QWidget *parent = nullptr);
    ~TfrRelTeste() override;

    void spPreviaImpressaoClick(QObject *sender) override;

    QCheckBox *ckPrintHeader = nullptr;
    QCheckBox *ckPrintFooter = nullptr;
    // The screen's ad-hoc SQL manager (owned by the screen).
    TSQLMGR *FSQLMGR = nullptr;

protected:
    void FormCreate() override;
};

void uRelTeste_Initialization();
void uRelTeste_Finalization();

} // namespace zorv
