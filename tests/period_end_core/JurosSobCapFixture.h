#pragma once
// Interest on equity over the partners company of SociosFixture (company 1,
// partners 1 Ana 40 %, 2 Bruno 40 %, 3 Carla S.A. 20 % from 202601; 4 Diego
// abroad without quota; 5 Eva left on 10/01/2026).
//
// The withholding rows of interest on equity are the test's own: resident
// individuals and partners abroad 15 % from 2020 and 17,5 % from 2026; legal
// entities 15 % from 2020 only, so a rate read for the wrong kind shows.
// Index 7 "TJLP" holds 0,5000 for 202601. The scripted dialog service is
// installed and every message is checked by the tests.

#include "tests/platform/socios/SociosFixture.h"

#include "period_end/JurosSobCapital.h"
#include "platform/db/KeyService.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <memory>

namespace zorv {

class JurosSobCapFixture : public SociosFixture {
protected:
    static constexpr int kIndiceTjlp = 7;

    void SetUp() override
    {
        SociosFixture::SetUp();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
        inc = std::make_unique<TInconsistencias_QZM>();
        inc->SetSilencioso(true);

        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_ALIQUOTA_IRRF_SOCIO WHERE BDTIPO = 1"));
        insereAliquota(1, tsPessoaFisica, QDate(2020, 1, 1), Currency(), sociosR("15.00"));
        insereAliquota(1, tsPessoaFisica, QDate(2026, 1, 1), Currency(), sociosR("17.50"));
        insereAliquota(1, tsExterior, QDate(2020, 1, 1), Currency(), sociosR("15.00"));
        insereAliquota(1, tsExterior, QDate(2026, 1, 1), Currency(), sociosR("17.50"));
        insereAliquota(1, tsPessoaJuridica, QDate(2020, 1, 1), Currency(), sociosR("15.00"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TINDICES (BDCODIND, BDNOMIND, BDSIGLAIND) VALUES (?, 'TJLP', 'TJLP')"),
                  {kIndiceTjlp});
        Sql::exec(conn(), QStringLiteral("INSERT INTO TINDVAL (BDCODIND, BDREFIND, BDVALIND) VALUES (?, 202601, ?)"),
                  {kIndiceTjlp, sociosR("0.5").raw()});

        socios = novoSociosMgr();
        calculo = std::make_unique<TJurosSobCapital>(conn(), *socios);
    }
    void TearDown() override
    {
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dialogs->pendingAnswers(), 0);
        calculo.reset();
        inc.reset();
        setDialogService(std::move(m_dialogosAnteriores));
        SociosFixture::TearDown();
    }

    // January 2026, receipt on 31/01/2026, 100.000,00 on "Lucros acumulados",
    // expense 30, IRRF 13, fiscal book.
    static TOpcoesJurosSobCap opcoes()
    {
        TOpcoesJurosSobCap o;
        o.empresa = 1;
        o.dataInicial = QDate(2026, 1, 1);
        o.dataFinal = QDate(2026, 1, 31);
        o.dataRecibo = QDate(2026, 1, 31);
        o.contasPL = {SociosContas::LucrosAcumulados};
        o.tipoSaldo = tsjValorInformado;
        o.valor = sociosR("100000.00");
        o.codTaxa = kIndiceTjlp;
        o.contaDespesa = SociosContas::DespesaJcp;
        o.contaIRRF = SociosContas::Irrf;
        o.imposto = 1;
        o.planoContas = 1;
        return o;
    }
    // The grid loaded for January 2026 with the register's rate applied.
    void prepara(const TOpcoesJurosSobCap &o)
    {
        calculo->CarregaSocios(o, 202601);
        calculo->AplicaTaxa(o, TJurosSobCapital::TaxaCadastrada(conn(), o.codTaxa, o.dataFinal));
    }
    // The figures of a partner's row: "mov bruto irrf liq".
    QString linha(int socio)
    {
        ClientDataSet &ds = calculo->Linhas();
        if (!ds.Locate(QStringLiteral("BDCODSOC"), socio))
            return QStringLiteral("(sem linha)");
        auto v = [&](const char *c) { return ds.FN(c).AsCurrency().toDbString(4); };
        return QStringLiteral("%1 %2 %3 %4").arg(v("BDMOVIMENTO"), v("BDBRUTO"), v("BDIRRF"), v("BDLIQUIDO"));
    }

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TInconsistencias_QZM> inc;
    TSociosMGR *socios = nullptr;
    std::unique_ptr<TJurosSobCapital> calculo;

private:
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

} // namespace zorv
