/*
 * Registers test forms under the complement screens' class names, notes each opening in a
 * process-wide journal and plays a per-class script on closing. A form is fed by SetListaDAO and
 * then SetListaObj, which hands over to leLista: that finds manager, side and key, and pushes the
 * journal entry whose index the form keeps. Fecha writes proposals and scripted fields through
 * GravaLinha, then calls close(); FormCloseQuery may refuse, and FormClose reports to the owner.
 * Scripts are reached through g_duplosRegistrador, so they apply only while a registrar lives.
 */
#include "tests/support/ComplementosDuplos.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QTimer>

namespace zorv::teste {

namespace {

// These names are both the registry keys and the values m_classe is compared with to choose a
// behaviour, so a changed name changes both.
const QString kDuplosY570 = QStringLiteral("TfrLancamentoY570");
const QString kDuplosCarneLeao = QStringLiteral("TfrLancamentoCarneLeao");
const QString kDuplosProdutorRural = QStringLiteral("TfrLancamentoProdutorRuralZorvanta");
const QString kDuplosMEP = QStringLiteral("TfrMetodoEquivalenciaPatrimonial");
const QString kDuplosIncorp = QStringLiteral("TfrLancamentoIncorporadoras");
const QString kDuplosDESIF = QStringLiteral("TfrLancamentoDESIF");
const QString kDuplosModulo = QStringLiteral("testes-complementos");

// Set by the constructor and reset by the destructor; RoteiroDe reads the scripts through it, as
// the forms hold no pointer to their registrar.
ComplementosDuplos *g_duplosRegistrador = nullptr;
// Guarded pointers in opening order: a form that has been destroyed reads as null here, and
// aberta() skips it.
std::vector<QPointer<TfrComplementoDuplo>> g_duplosAbertos;

TEdit_Codigo_Search_QZM *duplosEdit(const TListaObj &lista, int i)
{
    return qobject_cast<TEdit_Codigo_Search_QZM *>(lista.Obj(i));
}

// The first match wins; list entries that are not code edits are passed over.
TEdit_Codigo_Search_QZM *duplosEditPorNome(const TListaObj &lista, const QString &nome)
{
    for (int i = 0; i < lista.Count(); ++i)
        if (auto *e = duplosEdit(lista, i); e && e->objectName() == nome)
            return e;
    return nullptr;
}

// The equity-method test of one side: account and participant filled and
// the account's BDCONTAMEP true.
int duplosParticipanteMEP(QObject *dono, TEdit_Codigo_Search_QZM *conta, TEdit_Codigo_Search_QZM *participante)
{
    // A code of 0 or less counts as not filled. The 0 returned means "no proposal" to leLista,
    // which then tries the other side.
    if (!conta || !participante || conta->ValorInteger() <= 0 || participante->ValorInteger() <= 0)
        return 0;
    const QVariant mep =
        TContasPlanosMGR::GetCampoConta(dono, conta->GetCodigoPlanoContas(), conta->ValorInteger(), QStringLiteral("BDCONTAMEP"));
    return TBoolean_QZM::StrBDToBool(mep.toString()) ? participante->ValorInteger() : 0;
}

} // namespace

QStringList NomesComplementosDuplos()
{
    return {kDuplosY570, kDuplosCarneLeao, kDuplosProdutorRural, kDuplosMEP, kDuplosIncorp, kDuplosDESIF};
}

// ---------------------------------------------------------------------------
// Journal

DiarioComplementos &DiarioComplementos::instancia()
{
    static DiarioComplementos diario;
    return diario;
}

QStringList DiarioComplementos::ordem() const
{
    // Side 0 gives "TfrLancamentoDESIF D", side 1 "TfrLancamentoDESIF C", and side -1 the bare
    // class name.
    QStringList r;
    for (const auto &a : aberturas)
        r << (a.lado < 0 ? a.classe : a.classe + (a.lado == 0 ? QStringLiteral(" D") : QStringLiteral(" C")));
    return r;
}

// ---------------------------------------------------------------------------
// The double

TfrComplementoDuplo::TfrComplementoDuplo(const QString &classe, QObject *dono, QWidget *parent)
    : TfrSimples_QZM(parent), m_classe(classe), m_dono(dono)
{
    setObjectName(classe);
}

// Looks the entry up by index on each call because a later opening may reallocate the vector; do
// not keep the reference across one. Before leLista has run, m_indice is -1, which at() rejects by
// throwing.
AberturaComplemento &TfrComplementoDuplo::Registro() const
{
    return DiarioComplementos::instancia().aberturas.at(static_cast<size_t>(m_indice));
}

void TfrComplementoDuplo::SetListaDAO(const QList<TDAOFactory *> &lista)
{
    // Must come before SetListaObj: leLista reads m_daos, and with an empty list a side-bound form
    // would find no manager.
    TfrSimples_QZM::SetListaDAO(lista);
    m_daos = lista;
}

void TfrComplementoDuplo::SetListaObj(const TListaObj &lista)
{
    TfrSimples_QZM::SetListaObj(lista);
    leLista(lista);
}

// Fills the form's own state and a journal entry in parallel, then pushes the entry at the end.
// Each call adds an opening, so it should run once per form.
void TfrComplementoDuplo::leLista(const TListaObj &lista)
{
    AberturaComplemento a;
    a.classe = m_classe;
    const bool porParametros = m_classe == kDuplosMEP || m_classe == kDuplosProdutorRural;
    if (porParametros) {
        // The entry screen's parameter array: [0] the entry manager.
        m_lancamento = qobject_cast<TDAOFactory *>(lista.Obj(complemento::kParLancamento));
        // Both classes look among the entry manager's aggregates; only the aggregate type sought
        // differs.
        if (m_classe == kDuplosMEP)
            m_gerente = complemento::Agregado<TZORV_EMPRESAS_TLY620MGR>(m_lancamento);
        else
            m_gerente = complemento::Agregado<TZORV_EMPRESAS_TLPRMGR>(m_lancamento);
        if (auto *e = duplosEdit(lista, complemento::kParEmpresa))
            m_empresa = e->ValorInteger();
        if (auto *k = duplosEdit(lista, complemento::kParChave))
            m_chave = k->ValorInteger();
        m_somenteLeitura = false;
    } else {
        // value() gives null for an index past the end of the list, so a short list leaves the
        // form without a manager instead of failing.
        m_gerente = m_daos.value(complemento::kGerenteLado);
        m_lancamento = m_daos.value(complemento::kGerenteLancamento);
        m_somenteLeitura = complemento::SomenteLeitura(lista);
        // The manager's own type, not m_classe, picks the record to read. If no branch matches,
        // m_lado stays -1 and no filter is set.
        if (auto *y = qobject_cast<TZORV_EMPRESAS_TLAN_Y570MGR *>(m_gerente.data())) {
            a.y570 = y->Y570Values;
            m_lado = y->Y570Values.FDebCre;
            m_empresa = y->Y570Values.FCodEmp;
            m_chave = y->Y570Values.FChave;
            a.conta = y->Y570Values.FConta;
        } else if (auto *c = qobject_cast<TLancamentoCarneLeaoMGR *>(m_gerente.data())) {
            a.carneLeao = c->Values;
            m_lado = c->Values.DebCre;
            m_empresa = c->Values.Empresa;
            m_chave = c->Values.Chave;
            a.conta = c->Values.Conta;
        } else if (auto *i = qobject_cast<TZORV_EMPRESAS_TLINCORPMGR *>(m_gerente.data())) {
            a.incorp = i->IncorpValues;
            // Control by unit implies the development too: with only FUnidImob set, both edits are
            // enabled; with only FEmpreendimento, just the development.
            a.empreendimentoHabilitado = i->IncorpValues.FEmpreendimento || i->IncorpValues.FUnidImob;
            a.unidadeHabilitada = i->IncorpValues.FUnidImob;
            m_lado = i->IncorpValues.FDebCre;
            m_empresa = i->IncorpValues.FCodEmp;
            m_chave = i->IncorpValues.FChave;
            a.conta = i->IncorpValues.FConta;
        } else if (auto *d = qobject_cast<TZORV_EMPRESAS_TLDESIFMGR *>(m_gerente.data())) {
            a.desif = d->DESIFValues;
            m_lado = d->DESIFValues.FDebCre;
            m_empresa = d->DESIFValues.FCodEmp;
            m_chave = d->DESIFValues.FChave;
            a.conta = d->DESIFValues.FConta;
        } else if (auto *r = qobject_cast<TZORV_EMPRESAS_TLSUBCTAMGR *>(m_gerente.data())) {
            a.ras = r->RASValues;
            m_lado = r->RASValues.FDebCre;
            m_empresa = r->RASValues.FCodEmp;
            m_chave = r->RASValues.FChave;
            a.conta = r->RASValues.FSubconta;
        }
        // Y570 is always the credit side: its screen shows the side's rows
        // without a filter; the others filter the side's manager.
        if (m_gerente && m_classe != kDuplosY570 && m_lado >= 0) {
            // Only an inactive manager is loaded; selecting again would replace the rows an active
            // one already holds in memory.
            if (auto *c = qobject_cast<TComplementoLancamentoMGR *>(m_gerente.data()); c && !c->Active())
                c->SelectLancamento(m_empresa, m_chave, -1);
            m_gerente->DataSet().SetFilter(complemento::FiltroLado(m_lado));
            m_gerente->DataSet().SetFiltered(true);
            // Read back from the data set, so the journal shows the filter really in place.
            a.filtro = m_gerente->DataSet().Filter();
        }
    }
    // Done before the count below, since LinhasLado and posicionaLado treat an inactive manager as
    // having no rows.
    if (m_gerente && !m_gerente->Active())
        m_gerente->SelectVazio();
    a.lado = m_lado;
    a.empresa = m_empresa;
    a.chave = m_chave;
    a.somenteLeitura = m_somenteLeitura;
    a.temGerenteLado = !m_gerente.isNull();
    a.temLancamento = ehDaClasse(m_lancamento.data(), QLatin1String("TLancamentoMGR"));
    a.linhasLadoAoAbrir = LinhasLado();

    // Equity method: the investee participant proposed when the owner is the
    // entry screen and the entry has no equity-method row yet.
    if (m_classe == kDuplosMEP && ehDaClasse(m_dono.data(), QLatin1String("TfrLancamento")) && a.linhasLadoAoAbrir == 0) {
        // The debit side goes first and the credit side is asked only when it yields 0: debit 0
        // and credit participant 57 propose 57.
        a.participanteProposto =
            duplosParticipanteMEP(m_dono, duplosEdit(lista, complemento::kParDebito),
                                  duplosEditPorNome(lista, QStringLiteral("edCODTERCEIROD")));
        if (a.participanteProposto == 0)
            a.participanteProposto =
                duplosParticipanteMEP(m_dono, duplosEdit(lista, complemento::kParCredito),
                                      duplosEditPorNome(lista, QStringLiteral("edCODTERCEIROC")));
    }

    auto &diario = DiarioComplementos::instancia().aberturas;
    diario.push_back(std::move(a));
    // The index is taken after the push: the first opening gets 0. Registro() works from here on.
    m_indice = static_cast<int>(diario.size()) - 1;
    g_duplosAbertos.emplace_back(this);
}

void TfrComplementoDuplo::FormShow()
{
    RoteiroComplemento *r = ComplementosDuplos::RoteiroDe(m_classe);
    if (r && r->fechaAoAbrir) {
        QPointer<TfrComplementoDuplo> eu(this);
        // Queued so that FormShow returns before the form closes. The context object and the
        // guarded pointer both cover a form destroyed in the meantime.
        QTimer::singleShot(0, this, [eu] {
            if (eu)
                eu->Fecha();
        });
    }
}

// Leaves the manager's cursor on the first row of the side; the edits, deletes and field reads
// that follow depend on that position. Without a side (-1) the first row of all is taken.
bool TfrComplementoDuplo::posicionaLado()
{
    if (!m_gerente || !m_gerente->Active())
        return false;
    for (m_gerente->First(); !m_gerente->EOF(); m_gerente->Next())
        if (m_lado < 0 || m_gerente->FN("BDDEBCRE").AsInteger() == m_lado)
            return true;
    return false;
}

// Although const, it walks the manager's cursor to the end, so call it before posicionaLado and
// never between positioning and using the row. With rows of sides 0, 1 and 1, a form of side 1
// counts 2.
int TfrComplementoDuplo::LinhasLado() const
{
    if (!m_gerente || !m_gerente->Active())
        return 0;
    int n = 0;
    for (m_gerente->First(); !m_gerente->EOF(); m_gerente->Next())
        if (m_lado < 0 || m_gerente->FN("BDDEBCRE").AsInteger() == m_lado)
            ++n;
    return n;
}

QVariantMap TfrComplementoDuplo::chaveLinha() const
{
    QVariantMap k;
    if (m_empresa > 0)
        k.insert(QStringLiteral("BDCODEMP"), m_empresa);
    // A new entry has no key yet: the entry manager gives it to its
    // aggregates when it posts.
    if (m_chave > 0)
        k.insert(QStringLiteral("BDCHAVE"), m_chave);
    // Side 0 is debit, a real value, hence >= 0 here where company and key need > 0.
    if (m_lado >= 0)
        k.insert(QStringLiteral("BDDEBCRE"), m_lado);
    return k;
}

// Edits the side's first row or appends one. An empty map still appends a row holding just the key
// columns, which is why Fecha checks for empty fields first.
bool TfrComplementoDuplo::GravaLinha(const QVariantMap &campos)
{
    if (m_somenteLeitura || !m_gerente)
        return false;
    if (!m_gerente->Active())
        m_gerente->SelectVazio();
    if (posicionaLado()) {
        m_gerente->Edit();
    } else {
        m_gerente->Append();
        // Key columns are set only on a new row, and before the caller's fields, so a field of the
        // same name in campos overrides them.
        const QVariantMap chave = chaveLinha();
        for (auto it = chave.begin(); it != chave.end(); ++it)
            m_gerente->FN(it.key()).SetValue(it.value());
    }
    for (auto it = campos.begin(); it != campos.end(); ++it) {
        // Money travels as Currency (never a double).
        if (it.value().metaType() == QMetaType::fromType<Currency>())
            m_gerente->FN(it.key()).SetAsCurrency(it.value().value<Currency>());
        else
            m_gerente->FN(it.key()).SetValue(it.value());
    }
    m_gerente->Post();
    return true;
}

// Removes one row per call, the first of the side; further rows of that side remain.
bool TfrComplementoDuplo::ExcluiLinha()
{
    if (m_somenteLeitura || !posicionaLado())
        return false;
    m_gerente->Delete();
    return true;
}

bool TfrComplementoDuplo::Fecha()
{
    // Without a script the defaults apply: the proposals are still written and the form still
    // closes.
    RoteiroComplemento vazio;
    RoteiroComplemento *r = ComplementosDuplos::RoteiroDe(m_classe);
    if (!r)
        r = &vazio;
    if (!m_somenteLeitura && m_gerente) {
        // What the screen proposes on a new row, then what the test typed.
        QVariantMap campos;
        // Taken before anything is written. After a refusal Fecha may be called again; the row
        // from the first call then exists, so proposals are not repeated but the scripted fields
        // are.
        const bool nova = LinhasLado() == 0;
        AberturaComplemento &a = Registro();
        if (nova) {
            if (a.y570)
                campos.insert(QStringLiteral("BDVLRIR"), QVariant::fromValue(a.y570->FValor));
            if (a.carneLeao && a.carneLeao->Participante > 0)
                campos.insert(QStringLiteral("BDCODTER"), a.carneLeao->Participante);
            if (a.participanteProposto > 0)
                campos.insert(QStringLiteral("BDCODTER"), a.participanteProposto);
        }
        if (m_classe == kDuplosIncorp) {
            if (r->empreendimento > 0)
                campos.insert(QStringLiteral("BDCODEMPREENDIMENTO"), r->empreendimento);
            // The unit edit is enabled only for an account controlled by unit.
            if (r->unidade > 0 && a.unidadeHabilitada)
                campos.insert(QStringLiteral("BDCODIGOUNIIMOB"), r->unidade);
        }
        // insert() replaces an existing key, so the script beats the proposal: a proposed BDCODTER
        // of 57 and a scripted 80 write 80.
        for (auto it = r->campos.begin(); it != r->campos.end(); ++it)
            campos.insert(it.key(), it.value());
        if (!campos.isEmpty())
            GravaLinha(campos);
        // The unit found: its sale's acquirer and contract go to the entry
        // screen at once.
        if (m_classe == kDuplosIncorp && r->unidade > 0 && a.unidadeHabilitada)
            if (auto *dono = dynamic_cast<IRecebeComplementos *>(m_dono.data())) {
                dono->setAdquirente(r->adquirente);
                dono->setContrato(r->contrato);
            }
        // Runs after the fields are posted, so the callback sees the finished row and can change
        // or delete it before the closing checks.
        if (r->edicao)
            r->edicao(*this);
    }
    // False means the closing was refused; the form stays open with the row as written.
    return close();
}

void TfrComplementoDuplo::FormCloseQuery(bool &canClose)
{
    // The base class decides first and its refusal stands. A read-only form leaves before the
    // checks below.
    TfrSimples_QZM::FormCloseQuery(canClose);
    if (!canClose || m_somenteLeitura)
        return;
    QString recusa;
    if (m_classe == kDuplosIncorp && Registro().incorp) {
        const TIncorpValues &v = *Registro().incorp;
        const bool temLinha = posicionaLado();
        const qint64 empreendimento = temLinha ? m_gerente->FN("BDCODEMPREENDIMENTO").AsInteger() : 0;
        const qint64 unidade = temLinha ? m_gerente->FN("BDCODIGOUNIIMOB").AsInteger() : 0;
        // Development is checked before unit: with FUnidImob set and both codes 0, the development
        // text is shown; with development 12 and unit 0, the unit text.
        if ((v.FEmpreendimento || v.FUnidImob) && empreendimento <= 0)
            recusa = complemento::kMsgEmpreendimentoObrigatorio;
        else if (v.FUnidImob && unidade <= 0)
            recusa = complemento::kMsgUnidadeObrigatoria;
    } else if (m_classe == kDuplosProdutorRural) {
        RoteiroComplemento *r = ComplementosDuplos::RoteiroDe(m_classe);
        // Without a script the data count as required, matching the default of exigeProdutorRural.
        const bool exige = r ? r->exigeProdutorRural : true;
        if (exige && LinhasLado() == 0)
            recusa = complemento::kMsgProdutorRuralObrigatorio;
    }
    if (!recusa.isEmpty()) {
        // Recorded before the dialog, so the text is already in the journal while the dialog is
        // up.
        Registro().recusas << recusa;
        canClose = false;
        DlgWarOk(recusa);
    }
}

void TfrComplementoDuplo::FormClose()
{
    TfrSimples_QZM::FormClose();
    // Set even for read-only forms and before any write-back, so aberta() no longer returns this
    // form while the owner reacts.
    Registro().fechada = true;
    if (m_somenteLeitura)
        return;
    auto *dono = dynamic_cast<IRecebeComplementos *>(m_dono.data());
    if (!dono)
        return;
    if (m_classe == kDuplosIncorp) {
        const bool temLinha = posicionaLado();
        // Sends what the row holds now, not what the script asked for; a missing row sends 0 for
        // both codes.
        dono->setEmpreendimento(temLinha ? static_cast<int>(m_gerente->FN("BDCODEMPREENDIMENTO").AsInteger()) : 0);
        dono->setUnidImobiliaria(temLinha ? static_cast<int>(m_gerente->FN("BDCODIGOUNIIMOB").AsInteger()) : 0);
    } else if (m_classe == kDuplosProdutorRural) {
        RoteiroComplemento vazio;
        RoteiroComplemento *r = ComplementosDuplos::RoteiroDe(m_classe);
        if (!r)
            r = &vazio;
        dono->setCopiarProdutorRural(r->copiar);
        dono->setValorCopiarProdutorRural(r->valorOriginal);
        // Comes last because the owner must already have the switch and the value when it is
        // notified.
        dono->ComplementoProdutorRuralFechado();
    }
}

// ---------------------------------------------------------------------------
// The registrar

ComplementosDuplos::ComplementosDuplos(bool subcontas)
{
    // Empties the journal, so forms left from an earlier registrar lose their entries; close them
    // before creating a new one.
    DiarioComplementos::instancia().limpa();
    g_duplosAbertos.clear();
    g_duplosRegistrador = this;
    ClassRegistry::Scope scope(kDuplosModulo);
    QStringList nomes = NomesComplementosDuplos();
    if (subcontas) {
        const QString ras = QStringLiteral("TfrRazaoAuxiliarSubcontas");
        m_afastada = ClassRegistry::instance().find(ras);
        if (m_afastada) {
            // The inner scope takes on the real screen's module and group for the unregistering,
            // and ends with this block so that the doubles register under kDuplosModulo.
            ClassRegistry::Scope dono(m_afastada->module, m_afastada->group);
            ClassRegistry::instance().unregisterClass(ras);
        }
        nomes << ras;
    }
    for (const QString &nome : nomes) {
        // Skipped names also stay out of m_registrados, so the destructor leaves them registered.
        if (ClassRegistry::instance().isRegistered(nome))
            continue;   // a real screen holds the name
        const bool ok = ClassRegistry::instance().registerClass(nome, ClassKind::Screen, [nome](QObject *dono) -> QObject * {
            QWidget *pai = qobject_cast<QWidget *>(dono);
            auto *tela = new TfrComplementoDuplo(nome, dono, pai);
            // A QWidget cannot have a plain QObject as parent, so an owner that is not a widget
            // deletes the form through its destroyed signal. With the form as context, the
            // connection goes if the form dies first.
            if (dono && !pai)
                QObject::connect(dono, &QObject::destroyed, tela, [tela] { delete tela; });
            return tela;
        });
        if (ok)
            m_registrados << nome;
    }
}

ComplementosDuplos::~ComplementosDuplos()
{
    // The doubles leave first, freeing the name the real screen is then registered under again.
    ClassRegistry::Scope scope(kDuplosModulo);
    for (const QString &nome : m_registrados)
        ClassRegistry::instance().unregisterClass(nome);
    if (m_afastada) {
        ClassRegistry::Scope dono(m_afastada->module, m_afastada->group);
        ClassRegistry::instance().registerClass(m_afastada->name, m_afastada->kind, m_afastada->factory);
    }
    // A registrar created later may have taken the pointer over; its scripts must stay in force.
    if (g_duplosRegistrador == this)
        g_duplosRegistrador = nullptr;
    g_duplosAbertos.clear();
}

// References stay valid while other classes are added, as std::map does not move its elements.
RoteiroComplemento &ComplementosDuplos::roteiro(const QString &classe) { return m_roteiros[classe]; }

RoteiroComplemento *ComplementosDuplos::RoteiroDe(const QString &classe)
{
    if (!g_duplosRegistrador)
        return nullptr;
    // find() rather than [] so that asking does not create a script; null tells the callers to use
    // their defaults.
    auto it = g_duplosRegistrador->m_roteiros.find(classe);
    return it == g_duplosRegistrador->m_roteiros.end() ? nullptr : &it->second;
}

TfrComplementoDuplo *ComplementosDuplos::aberta() const
{
    // Searched from the newest: if the second of three openings is still open and the third has
    // closed, the second is returned.
    for (auto it = g_duplosAbertos.rbegin(); it != g_duplosAbertos.rend(); ++it)
        if (*it && !(*it)->Registro().fechada)
            return it->data();
    return nullptr;
}

const std::vector<AberturaComplemento> &ComplementosDuplos::aberturas() const
{
    // This is the live journal, not a copy: a further opening can invalidate references to its
    // elements, and a new registrar empties it.
    return DiarioComplementos::instancia().aberturas;
}

QStringList ComplementosDuplos::ordem() const { return DiarioComplementos::instancia().ordem(); }

} // namespace zorv::teste
