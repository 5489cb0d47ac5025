#pragma once
// Reading the cost-centre shares one apportionment list shows: the splits of
// one side of a stored entry (ZORV_EMPRESAS_TLCC), of an entry in the trash
// of deleted entries (ZORV_LX_EMPRESAS_TLCC, by its deletion key) or of an
// entry template's line (ZORV_PLANILHAS_TLCC), or the prepared
// apportionment of an account (ZORV_EMPRESAS_TRAT). Names come from the cost
// centres of the rows' plan (CENTROS_TPCC); a share whose centre is gone
// still shows, without a name. No widgets: the list component and the
// tests both read through here.

#include "platform/accounting/TRateio.h"
#include "platform/rtl/Currency.h"

#include <QString>

#include <vector>

class QObject;

namespace zorv {

struct LinhaRateioCentros {
    int debCre = 0;      // 0 debit, 1 credit
    int centro = 0;      // the cost-centre plan (BDCODCENTRO)
    int tpcc = 0;        // the cost centre (BDCODTPCC)
    QString nome;        // CENTROS_TPCC.BDNOMCTA
    Currency valor;      // the share's value (0 for prepared rows)
    Currency percentual; // of the entry's value, or BDPERC for prepared rows
};

class TRateioCentrosLeitura {
public:
    // The shares of one side of an entry, in cost-centre order.
    //  tcEmpresa: the entry (empresa, chave) of the company's books;
    //  tcLixeira: the deleted entry whose deletion key is chave (the same
    //             entry key may be deleted more than once), of company empresa;
    //  tcPlanilha: the line chave of the template empresa.
    // Percentages are of the entry's value (rateio::Percentual); when that
    // value is 0 (a template line whose value comes from its formula) the
    // stored percentage is shown, else the share of the side's total.
    static std::vector<LinhaRateioCentros> LeRateios(QObject *owner, TTypeCodeMasterRateio tipo, int empresa,
                                                     qint64 chave, int debCre);

    // The prepared apportionment of an account of a company: its chart and
    // its cost-centre plan are the company's. Percentages are BDPERC.
    static std::vector<LinhaRateioCentros> LePreparados(QObject *owner, int empresa, int conta);

    // The shares as the typing screens keep them.
    static TRateio ParaRateio(const std::vector<LinhaRateioCentros> &linhas);
};

} // namespace zorv
